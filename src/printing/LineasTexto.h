#pragma once

#include <array>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/impresion/LectorImpresion.h"

/// The text layout of a format for a ticket printer: rows grouped by `Fila` into character
/// lines, each row an item at a character column, at most ten items a line. The bytes are
/// Windows-1252, one a character, with CR LF line breaks; the output has no line width, but a
/// text row with an `Ancho` above 0 wraps its text at spaces into lines that wide, each
/// starting at the item's column (an amount in words kept within a 40-column ticket).
class LineasTexto
{
public:
    /// The text of a "Campo", "CampoT" or "Valor" row (or of an accepted type); other rows
    /// never ask.
    using TextoDeFila = std::function<QString(const FilaImpresion& fila)>;

    /// Prints `filas` in their order: consecutive rows with the same `Fila` make one line,
    /// written when the next row's `Fila` differs or the rows end.
    void Imprimir(const QList<FilaImpresion>& filas, const TextoDeFila& texto);

    /// Rows of `tipos` are text rows too, their text from the `TextoDeFila` (a closing's
    /// "CampoM" and "CampoC"); every other type but "Linea" fills no slot.
    void AceptarTipos(const QStringList& tipos) { m_tiposAceptados = tipos; }

    /// Everything written so far.
    const QByteArray& Bytes() const { return m_bytes; }

private:
    struct Casilla
    {
        QByteArray texto;
        quint8 columna = 0; // 0: cleared, or a column that did not fit
    };

    void Colocar(const FilaImpresion& fila, const TextoDeFila& texto);
    void EscribirLinea();
    void Limpiar();

    std::array<Casilla, 10> m_casillas;
    quint8 m_renglones = 0;
    /// The 1-based column the next byte lands in.
    qsizetype m_posicion = 1;
    QByteArray m_bytes;
    QStringList m_tiposAceptados;
};
