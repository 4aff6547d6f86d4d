#pragma once

#include "core/actualizacion/SentenciaPaso.h"

/// The statements of step 44, the version statement last.
SentenciasPaso SentenciasPaso44();
