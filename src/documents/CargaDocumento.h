#pragma once

#include <optional>

#include <QColor>
#include <QDateTime>
#include <QString>

class Conexion;

/// The header row of a saved document, as loading it into a window reads it.
struct EncabezadoGuardado
{
    QString noDocumento;
    QString folio;  // `Folio_Documento`
    QString nombre; // `Nombre_Documento`, the type key
    QString control;
    QString observaciones;
    QString formaPago;
    QString numeroCuenta;
    QString noCliente;
    QString moneda;
    QString domicilio;
    QString cp;
    QString ciudad;
    QString estado;
    QString pais;
    QString vendedor;
    QString ruta;
    QString tipoCambio;
    int descuentoDinero = 0;
    int desglosar = 0;
    QDateTime fecha;
    double saldo = 0;
    QString estadoDocumento;
    QString condicion;
};

/// What the copies into a working set need.
struct OpcionesCopia
{
    QString folioTabla;
    QString tipo;   // the window's type key, written as `DocumentoTabla`
    QString equipo; // the station, `ComputadoraTabla`
    /// Quantities written as 0 (an import with "Cantidades en Cero al Importar").
    bool cantidadesEnCero = false;
    /// With a list of notes: one working line per product code.
    bool acumular = false;
    /// The station's list of sale notes whose lines are copied; empty: the header's own.
    QString listaNotas;
};

/// The state label of a loaded document: its text and colour.
struct EtiquetaEstado
{
    QString texto;
    QColor color;
};

/// Reads a saved document and copies its lines, serial and customs numbers into a working
/// set, each copy one statement the server runs. No widgets; the document window drives it.
class CargaDocumento
{
public:
    explicit CargaDocumento(Conexion& conexion);

    /// One of the three header tables: only these go into a statement.
    static bool TablaEncabezado(const QString& tabla);

    /// The label of a document of window type `tipo` whose header holds `saldo` and
    /// `estado`; `consulta` when the window shows that very document. `color` is the one
    /// the label has, kept where no rule sets another.
    static EtiquetaEstado Etiqueta(const QString& tipo, double saldo, const QString& estado,
                                   bool consulta, const QColor& color);

    /// The header of `numero` in `tabla`; nothing when the table is none of the header
    /// tables, the statement failed or the row is gone.
    std::optional<EncabezadoGuardado> LeerEncabezado(const QString& tabla, const QString& numero);

    /// Number, folio, control number and type of `numero` in `tabla`, as importing reads
    /// the source; nothing as `LeerEncabezado`.
    std::optional<EncabezadoGuardado> LeerOrigen(const QString& tabla, const QString& numero);

    /// Writes the lines of the document `encabezado` (or of every note of the list) into the
    /// set. False when the statement failed or a name was refused.
    bool CopiarLineas(const QString& tabla, const EncabezadoGuardado& encabezado,
                      const OpcionesCopia& opciones);

    /// The serial and customs numbers that entered, then those that left, with the document
    /// (or the listed notes): four statements, each failure passed over. How many ran.
    int CopiarCapturas(const QString& tabla, const EncabezadoGuardado& encabezado,
                       const OpcionesCopia& opciones);

    /// The key (two digits) of the warehouse saved with document `numero` of `tabla`;
    /// nothing when none was saved or it could not be read.
    std::optional<QString> AlmacenGuardado(const QString& tabla, const QString& numero);

private:
    bool ListaValida(const OpcionesCopia& opciones) const;

    Conexion& m_conexion;
};
