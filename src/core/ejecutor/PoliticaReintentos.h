#pragma once

#include <functional>

#include <QString>

#include "core/db/ErrorBd.h"

/// What both executors do after a failed attempt: try again, close the work set first,
/// open the connection again, or give up. The fourth failure in a row asks the user first.
class PoliticaReintentos
{
public:
    enum class Decision
    {
        Repetir,
        CerrarYRepetir,
        ReconectarYRepetir,
        Rendirse,
    };

    /// `repetirDuplicados` says, at each failure, whether a duplicate key is tried again.
    explicit PoliticaReintentos(std::function<bool()> repetirDuplicados = {});

    /// `sentencia` is the text the question shows (values written in, secrets hidden).
    Decision AnteFalla(const ErrorBd& error, const QString& sentencia);

    int Fallas() const { return m_fallas; }

    /// The failure of an attempt made while the work set was still open.
    static ErrorBd ConjuntoAbierto();

private:
    std::function<bool()> m_repetirDuplicados;
    int m_fallas = 0;
};

/// The question after the fourth failure, as the user reads it.
QString TextoPreguntaReintento(const QString& error, const QString& sentencia);
