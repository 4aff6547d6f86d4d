#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class Conexion;

/// The sale notes one search window gathers for an invoice or a shipment, kept in a table of
/// the station's own ("foliosfactura_" + station + "_" + three digits) so that the window's
/// caller reads them after the window has closed. No widgets; the window drives it.
class ListaNotasFactura
{
public:
    /// The number the station's next table takes beside `existentes` (the station's tables):
    /// the highest plus one, or after 999 the lowest free one; 0 when all 999 are held.
    static int SiguienteNumero(const QStringList& existentes, const QString& equipo);
    /// Makes a new table for station `equipo` like `foliosfactura` and gives its name; empty
    /// when none could be made. A name another copy of the program takes between the listing
    /// and the creation is never shared: the creation then fails and the next number is tried.
    static QString Crear(Conexion& conexion, const QString& equipo);

    /// `tabla` must be a name `Crear` gave (it goes into statements as it is).
    ListaNotasFactura(Conexion& conexion, const QString& tabla);

    const QString& Tabla() const { return m_tabla; }
    /// The list's source: the notes, highest key first.
    QString Consulta() const;

    /// Adds the note `numero` whose list folio is `folioLista` ("venta   " and its folio).
    /// A note already listed, or a row that is no sale note, adds nothing.
    bool Agregar(qlonglong numero, const QString& folioLista);

    enum class Intervalo
    {
        Hecho,   // ran; it may have added nothing (unknown folio, a listed note)
        Ambiguo, // a folio names several notes: nothing added
        Fallo,
    };
    /// Adds the open notes from the note of the first folio of `texto` to that of the last,
    /// by key, bounds included ("1120-1140", or "1120" alone). A range holding a listed note
    /// adds nothing at all.
    Intervalo AgregarIntervalo(const QString& texto, QString* ambiguo = nullptr);

    bool Quitar(qlonglong numero);
    /// The number of saved lines of the listed notes.
    std::optional<qlonglong> Lineas();

private:
    Conexion& m_conexion;
    QString m_tabla;
};
