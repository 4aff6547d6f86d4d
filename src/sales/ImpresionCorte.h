#pragma once

#include <QString>

#include "printing/clsImprimirDocumento.h"

class BarrasImpresion;
class ConjuntoDatos;

/// The printout of one stored cash closing by its print format: drawn on the program's
/// current printer, or written as character lines when the format is in text mode. The
/// closing wizard prints with the main window's toolbars, the browser of past closings with
/// its own.
class ImpresionCorte
{
public:
    /// Canvases open with `abrir`; by default on the printer's queue.
    explicit ImpresionCorte(clsImprimirDocumento::AbridorLienzo abrir = {});

    /// Prints closing `Id` (a `cortecaja` row) through format `Formulario` of the format
    /// number, copies and printer of `barras` (nullptr: format 3 on the current printer): its
    /// header and, when the header has rows, its footer. Reports nothing: what cannot be read
    /// or drawn is left out.
    void ImprimirCorte(const QString& Formulario, qint64 Id, BarrasImpresion* barras);

    /// The statement of a closing's data row: every stored column and the four derived ones;
    /// it takes the closing's `Id`.
    static QString ConsultaCorte();

private:
    /// The text mode's printout of the same closing, one copy, to the printer's name or to
    /// imprime.txt.
    void ImprimirCorteTexto(const QString& Formulario, qint64 Id, BarrasImpresion* barras);
    void LeerCorte(qint64 Id, ConjuntoDatos& datos) const;

    clsImprimirDocumento::AbridorLienzo m_abrir;
};
