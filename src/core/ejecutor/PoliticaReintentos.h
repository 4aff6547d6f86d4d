#pragma once

#include <functional>

#include <QString>
#include <QVariantList>

#include "core/db/ErrorBd.h"

/// What both executors do after a failed attempt: try again, close the work set first,
/// open the connection again, or give up. The fourth failure in a row asks the user first.
/// A statement that reached the server before the connection dropped is never repeated
/// (unless it only reads): its outcome is unknown. A text the tables cannot store is given
/// up at once, without asking.
class PoliticaReintentos
{
public:
    enum class Decision
    {
        Repetir,
        CerrarYRepetir,
        ReconectarYRepetir,
        ReconectarYRendirse, // the outcome is unknown: reopen for later work, give up
        Rendirse,
    };

    /// `repetirDuplicados` says, at each failure, whether a duplicate key is tried again.
    explicit PoliticaReintentos(std::function<bool()> repetirDuplicados = {});

    /// `sql` and `valores` as the attempt ran them; the question shows them written
    /// together (secrets hidden), cut to a few hundred characters.
    Decision AnteFalla(const ErrorBd& error, const QString& sql, const QVariantList& valores);

    int Fallas() const { return m_fallas; }

    /// The failure of an attempt made while the work set was still open.
    static ErrorBd ConjuntoAbierto();

private:
    std::function<bool()> m_repetirDuplicados;
    int m_fallas = 0;
};

/// The most of a statement or an error the retry question shows.
inline constexpr qsizetype largoVisibleEnPregunta = 400;

/// The question after the fourth failure, as the user reads it; long texts are cut.
QString TextoPreguntaReintento(const QString& error, const QString& sentencia);
