#pragma once

#include "core/actualizacion/SentenciaPaso.h"

/// The schema version the program's steps lead to: a database at it has no step to run.
inline constexpr int VersionActual = 75;

/// The first version that has a step: db/base.sql stands at it.
inline constexpr int VersionBase = 44;

/// The statements of any step VersionBase..VersionActual-1; empty for other versions.
SentenciasPaso SentenciasDelPaso(int version, const AjustesActualizacion& ajustes);
