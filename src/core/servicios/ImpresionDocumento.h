#pragma once

#include <QString>

/// What a document window prints the saved document it shows with: its own print settings
/// and the names its type fixes. The three table names come from the program's fixed sets,
/// never from a user.
struct TrabajoDocumentoVentana
{
    QString formulario; // the window's document type key
    /// 1 "Ticket", 2 "Nota A", 3 "Nota B".
    int forma = 1;
    quint8 copias = 1;
    /// The printer name; the text printing writes to it as a device or share name.
    QString impresora;
    QString folio;     // the folio box's text
    QString articulos; // the article-count box's text, printed as it is
    QString tablaDocumento;
    QString tablaEmpresa;     // "cliente" or "proveedor"
    QString condicionEmpresa; // the party's payment-condition column
};

/// Prints one saved document through its print format (installed by the print engine through
/// `Servicio<ImpresionDocumento>`; none installed: nothing prints). Errors are its own.
class ImpresionDocumento
{
public:
    virtual ~ImpresionDocumento() = default;

    virtual void Impresion(const QString& formulario, const QString& folio, const QString& persona,
                           const QString& tablaDocumento, const QString& noArticulosNota,
                           const QString& ventanaActiva) = 0;

    /// How a document window's layout printing ended.
    enum class Ventana
    {
        Grafica, // laid out on the program's current printer (or nothing could be)
        Texto,   // the format is in text mode: nothing was drawn, the text printing is due
    };

    /// The document window's printout on the program's current printer, with the window's
    /// own format number and copies. Names outside the fixed sets print nothing.
    virtual Ventana ImprimirVentana(const TrabajoDocumentoVentana& trabajo)
    {
        Q_UNUSED(trabajo);
        return Ventana::Grafica;
    }
    /// The same printout as character lines, written once to `trabajo.impresora`, or to
    /// imprime.txt when that cannot be opened.
    virtual void ImprimirTextoVentana(const TrabajoDocumentoVentana& trabajo) { Q_UNUSED(trabajo); }
};
