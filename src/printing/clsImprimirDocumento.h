#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/impresion/LectorImpresion.h"
#include "core/servicios/ImpresionDocumento.h"
#include "platform/LienzoImpresion.h"
#include "printing/TrabajoImpresion.h"

class BarrasImpresion;
class Conexion;
class ConjuntoDatos;
class LineasTexto;

/// One printout through a print format: created for it and released after it. Its choices
/// come from the print toolbars at print time, and it draws on a canvas opened on the
/// program's current printer.
class clsImprimirDocumento
{
public:
    /// Prints the saved document `Folio` of type `Formulario` through its print format: the
    /// header once, the body once per line, then the footer (with the promissory note while
    /// the document owes a balance). `Persona` is "cliente" or "proveedor" and
    /// `TablaDocumento` a document header table; any other name prints nothing. Reports
    /// nothing: what cannot be read or drawn is left out.
    void Impresion(const QString& Formulario, const QString& Folio, const QString& Persona,
                   const QString& TablaDocumento, const QString& NoArticulosNota,
                   const QString& VentanaActiva);

    /// The lines of a printout, opened into the set given only once its header was drawn.
    using AbridorLineas = std::function<void(ConjuntoDatos& lineas)>;

    /// The drawing of a prepared job: format `Formulario` of the job's number laid out from
    /// the first row of `encabezado` and the rows `abrirLineas` gives, then the document
    /// ended. Every document printout draws through it with its own data.
    void DibujarFormato(const QString& Formulario, const ConjuntoDatos& encabezado,
                        const AbridorLineas& abrirLineas);

    /// Opens the canvas of a job on printer `impresora` (empty: the system's default).
    using AbridorLienzo = std::function<std::unique_ptr<LienzoImpresion>(const QString& impresora)>;

    /// Jobs open their canvas with `abrir`; by default on the printer's CUPS queue.
    explicit clsImprimirDocumento(AbridorLienzo abrir = {});
    ~clsImprimirDocumento();

    /// How the printer preparation ended.
    enum class Preparacion
    {
        Grafica, // the job draws on the canvas
        Texto,   // a "ModoTexto" row hands the whole job to the text printing
    };

    /// A document window's printout: the same job on the window's own format number, copies
    /// and printer name instead of the toolbars', on the program's current printer, with the
    /// window's header fields. `Texto` when the format is in text mode: then nothing was
    /// drawn, and the window runs its text printing (`ImpresionTextoVentana`).
    Preparacion ImpresionVentana(const TrabajoDocumentoVentana& trabajo);
    /// The text printing of a document window's printout, written once whatever the copies.
    void ImpresionTextoVentana(const TrabajoDocumentoVentana& trabajo);

    /// The first step of every job: the format number, copies and printer from the toolbars
    /// of `VentanaActiva` ("Principal" exactly: the main window's; any other word: the
    /// finance window's, or the main window's while none is open), and that printer made the
    /// program's current one when it is installed. Reports nothing.
    void SeleccionarImpresora(const QString& Formulario, const QString& VentanaActiva);
    /// The same from the toolbars `barras` of the window the job prints for; without any, the
    /// format number 3 and nothing else.
    void SeleccionarImpresora(BarrasImpresion* barras);

    /// Opens the canvas on the current printer and prepares it for format `Formulario` of the
    /// job's format number: the `dato` font and size, then the format's settings rows in the
    /// order they were stored. A value that cannot be applied leaves its item as it was.
    Preparacion PrepararImpresora(const QString& Formulario);

    /// The text of a row type a printout fills itself, from the row and the printout's data;
    /// an empty text draws nothing.
    using TextoPropio =
        std::function<QString(const FilaImpresion& fila, const ConjuntoDatos& datos)>;
    /// Row types `tipos` (compared exactly) get their text from `texto` in this job, drawn and
    /// written as text rows; the document printouts have none.
    void PonerTiposPropios(const QStringList& tipos, TextoPropio texto);

    /// The drawing of a printout made of whole sectors (a closing's header and footer): the
    /// rows of each sector of `sectores` in turn from the current row of `datos`, stopping at
    /// the first sector without rows, then the document ended.
    void DibujarSectores(const QString& Formulario, const ConjuntoDatos& datos,
                         const QStringList& sectores);
    /// The same printout as character lines for a text format, sent once as the text
    /// printing sends its jobs.
    void ImprimirSectoresTexto(const QString& Formulario, const ConjuntoDatos& datos,
                               const QStringList& sectores);
    /// The text printing of a prepared job from a printout's own data: the format's header
    /// from the first row of `encabezado`, the body once per row `abrirLineas` gives (opened
    /// once the header was written, after `Ajustes().anchoDescripcion` was read), the footer,
    /// then the bytes sent once whatever the copies.
    void ImprimirFormatoTexto(const QString& Formulario, const ConjuntoDatos& encabezado,
                              const AbridorLineas& abrirLineas);
    /// Sends a text job's bytes to the job's printer name (raw to a port or a raw queue, as
    /// plain text to a queue with a driver), or to imprime.txt in the program folder
    /// (replaced) when that name cannot be opened.
    void EscribirTexto(const QByteArray& bytes) const;

    /// Whether `encabezado` holds the row of the printout, `que` naming it ("el folio A-17");
    /// when it does not (deleted meanwhile, or unreadable) nothing may print, and the user is
    /// told so.
    static bool HayDocumento(const ConjuntoDatos& encabezado, const QString& que);

    const EstadoTrabajo& Estado() const { return m_estado; }
    const AjustesFormato& Ajustes() const { return m_ajustes; }
    /// The canvas of the job; nullptr before it is prepared.
    LienzoImpresion* Lienzo() const { return m_lienzo.get(); }

private:
    /// The text printing of a format in text mode ("ModoTexto" 1), which owns the rest of the
    /// job: the format's rows as character lines, sent raw to the job's printer name, or to
    /// imprime.txt in the program folder when that name cannot be opened.
    void ImpresionTexto(const QString& Formulario, const QString& Folio, const QString& Persona,
                        const QString& TablaDocumento, const QString& NoArticulosNota);
    /// The lines of a text job into `salida`: header, body once per document line, footer.
    /// `condicionEmpresa` as the header query takes it. False, nothing composed and the user
    /// told, when the document is not there.
    bool ComponerTexto(Conexion& conexion, LineasTexto& salida, const QString& Formulario,
                       const QString& Folio, const QString& Persona, const QString& TablaDocumento,
                       const QString& NoArticulosNota, const QString& condicionEmpresa = {});
    /// The lines of a text job from its header and lines into `salida`.
    void ComponerFormatoTexto(Conexion& conexion, LineasTexto& salida, const QString& Formulario,
                              const ConjuntoDatos& encabezado, const AbridorLineas& abrirLineas);

    /// The active rows of each sector of `sectores` in turn, up to the first without any.
    void
    RecorrerSectores(const QString& Formulario, const QStringList& sectores,
                     const std::function<void(const QList<FilaImpresion>& filas)>& hacer) const;
    void DibujarFilas(const QList<FilaImpresion>& filas, const ConjuntoDatos& campos,
                      const ConjuntoDatos& encabezado);
    /// Draws `fila` with the fields of `campos`, its field in `columna` (-1: none).
    void DibujarFila(const FilaImpresion& fila, const ConjuntoDatos& campos, int columna,
                     const ConjuntoDatos& encabezado);
    /// Places `texto` by the row's alignment, `Fila` below the sector origin; draws it when
    /// `dibujar`. Leaves the position where a printout's next item would start.
    void ColocarTexto(const FilaImpresion& fila, const QString& texto, bool dibujar);
    OrigenSector OrigenDe(const QString& sector) const;

    AbridorLienzo m_abrir;
    QStringList m_tiposPropios;
    TextoPropio m_textoPropio;
    EstadoTrabajo m_estado;
    AjustesFormato m_ajustes;
    std::unique_ptr<LienzoImpresion> m_lienzo;
    /// The body's distance below its first document line, in centimetres.
    float m_desplazamiento = 0;
    /// The printer's current position, moved by every item drawn; the "Ticket" footer
    /// starts below it.
    double m_x = 0;
    double m_y = 0;
};
