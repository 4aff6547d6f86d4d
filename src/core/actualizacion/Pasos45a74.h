#pragma once

#include "core/actualizacion/SentenciaPaso.h"

/// The statements of step `version` (45..74), the version statement last.
SentenciasPaso SentenciasPasos45a74(int version, const AjustesActualizacion& ajustes);
