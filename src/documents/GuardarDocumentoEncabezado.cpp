// The header rows a save writes, the checks of the values typed into them, and the look
// after a save whose answer was lost.

#include <QDateTime>
#include <QVariantList>

#include "core/db/AnchosColumnas.h"
#include "core/db/Conexion.h"
#include "core/db/TextoAlmacenable.h"
#include "core/folios/clsObtenerFolios.h"
#include "documents/GuardarDocumento.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

/// A header column and the value it is written with.
struct ValorColumna
{
    QString columna;
    QVariant valor;
};
using Columnas = QList<ValorColumna>;

/// The party, condition, delivery and station columns every header statement writes; a saved
/// header keeps its party, name and telephone (`conEmpresa` false).
Columnas Partes(const Documento& d, const RespuestasGuardado& r, bool conEmpresa)
{
    // The column list is built once and used by both statement shapes: `Insertar` for new rows and
    // the UPDATE in `Encabezado`. A column added here therefore reaches new documents, re-saved
    // ones and the credit note, and must exist in each of their tables.
    const EncabezadoDocumento& e = d.encabezado;
    Columnas columnas;
    if (conEmpresa)
        columnas << ValorColumna{u"No_cliente"_s, d.NoCliente()}
                 << ValorColumna{u"NombreCliente"_s, e.nombreEmpresa};
    columnas << ValorColumna{u"Condicion_Pago"_s, e.condicion}
             << ValorColumna{u"Tipo_Moneda"_s, e.moneda}
             << ValorColumna{u"Desglosar_Precio"_s, e.desglose}
             << ValorColumna{u"Tipo_Cambio"_s, e.tipoCambio}
             << ValorColumna{u"Descuento_Dinero"_s, e.descuentoEnDinero ? 1 : 0}
             << ValorColumna{u"Vendedor_documento"_s, e.vendedor}
             << ValorColumna{u"Ruta_Cliente"_s, e.ruta}
             << ValorColumna{u"Domicilio_Entrega"_s, e.domicilio};
    if (conEmpresa)
        columnas << ValorColumna{u"Telefono_entrega"_s, e.telefono};
    // One warehouse name fills both the from and to columns. User and station come from the
    // answers rather than the document, so a re-save replaces whoever was stored before;
    // `Comprobar` later looks for this same station name.
    columnas << ValorColumna{u"Ciudad_Entrega"_s, e.ciudad}
             << ValorColumna{u"Estado_Entrega"_s, e.estado}
             << ValorColumna{u"Pais_Entrega"_s, e.pais} << ValorColumna{u"CP_Entrega"_s, e.cp}
             << ValorColumna{u"AlmacenDe_documento"_s, e.almacenNombre}
             << ValorColumna{u"AlmacenPara_documento"_s, e.almacenNombre}
             << ValorColumna{u"Usuario_Documento"_s, r.estacion.usuario}
             << ValorColumna{u"Computadora_Documento"_s, r.estacion.computadora};
    return columnas;
}

/// The totals, breakdown and remarks a document's own header is written with.
Columnas Importes(const Documento& d, const ResumenDocumento& resumen, const RespuestasGuardado& r)
{
    const TotalesDocumento& t = resumen.Totales;
    // The tender's discount is added only to the stored discount: 10 from the lines and 2 from the
    // tender store 12, while the total is written exactly as `resumen` has it.
    return {{u"Subtotal_Documento"_s, t.Subtotal},
            {u"Descuento_Documento"_s, t.Descuento + r.descuentoPago},
            {u"Ieps_Documento"_s, t.Ieps},
            {u"Iva_Documento"_s, t.Iva},
            {u"Total_Documento"_s, t.Total},
            {u"Puntos_Documento"_s, r.puntos},
            {u"Desglose_iva"_s, resumen.Desglose.DesgloseIva},
            {u"Desglose_ieps"_s, resumen.Desglose.DesgloseIeps},
            {u"Observaciones_Documento"_s, d.encabezado.observaciones},
            {u"FormaPago"_s, d.encabezado.formaPago},
            {u"NumeroCuenta"_s, d.encabezado.numeroCuenta}};
}

// Names and values are appended in the same pass, so the nth placeholder always receives the nth
// column's value. Table and column names become part of the SQL text and have to come from code;
// only values are bound.
bool Insertar(Conexion& conexion, const QString& tabla, const Columnas& columnas)
{
    QStringList nombres;
    QVariantList valores;
    for (const ValorColumna& columna : columnas) {
        nombres << columna.columna;
        valores << columna.valor;
    }
    // One placeholder per column: three columns give "?,?,?".
    const QString marcas = QStringList(nombres.size(), u"?"_s).join(u',');
    return conexion.Ejecutar(
        u"INSERT INTO `%1` (%2) VALUES (%3)"_s.arg(tabla, nombres.join(u", "_s), marcas), valores);
}

} // namespace

// `d` and `resumen` are passed apart from the run, which supplies only the hour, the station, the
// discount and points, and the interest date. Whether `d` is new decides between inserting a row
// and updating the one with its key.
bool GuardarDocumento::Encabezado(const Corrida& c, const Documento& d,
                                  const ResumenDocumento& resumen, const QString& folio,
                                  const QString& control, const SaldoInicial& saldo)
{
    // `hora` brings its own leading space, so joining gives "yyyy/MM/dd hh:mm:ss". `Comprobar`
    // rebuilds this exact text to find the row, so both places must keep the same format.
    const QString fecha = d.encabezado.fecha.toString(u"yyyy/MM/dd"_s) + c.respuestas.hora;
    // A saved header keeps its control number, type, interest date, state, amount paid and
    // balance: none of them is in this UPDATE, and `control` and `saldo` go unused on this path.
    if (!d.Nuevo()) {
        Columnas columnas{{u"Folio_Documento"_s, folio}, {u"Fecha_Documento"_s, fecha}};
        columnas << Partes(d, c.respuestas, false) << Importes(d, resumen, c.respuestas);
        QStringList asignaciones;
        QVariantList valores;
        for (const ValorColumna& columna : columnas) {
            asignaciones << columna.columna + u"=?"_s;
            valores << columna.valor;
        }
        // The key is bound last because its placeholder, in the WHERE, follows those of all the
        // assignments.
        valores << d.NoDocumento.toLongLong();
        return m_conexion.Ejecutar(
            u"UPDATE `%1` SET %2 WHERE No_Documento=?"_s.arg(d.Tabla(), asignaciones.join(u", "_s)),
            valores);
    }
    Columnas columnas{{u"Control_Documento"_s, control.toLongLong()},
                      {u"Folio_Documento"_s, folio},
                      {u"Nombre_Documento"_s, d.TipoDocumento},
                      {u"Fecha_Documento"_s, fecha},
                      {u"Fecha_Interes"_s, c.interes.toString(u"yyyy/MM/dd"_s)}};
    columnas << Partes(d, c.respuestas, true) << ValorColumna{u"Estado_Documento"_s, saldo.estado}
             << ValorColumna{u"Interes_Documento"_s, 0} << Importes(d, resumen, c.respuestas)
             << ValorColumna{u"Abonado_Documento"_s, saldo.abonado}
             << ValorColumna{u"Saldo_Documento"_s, saldo.saldo};
    return Insertar(m_conexion, d.Tabla(), columnas);
}

// Works from the stored row, so the header must already be written and the run must hold its
// control number and folio. It ends in one of two ways: a balance still owed is stored as such, or
// an excess is moved to the credit column, with a note for it when the user accepted one.
bool GuardarDocumento::SaldoAFavor(const Corrida& c)
{
    const Documento& d = c.documento;
    const QString tabla = d.Tabla();
    const qlonglong control = c.control.toLongLong();
    // A return's whole total is the balance in its party's favour.
    const TipoDocumento* tipo = d.Tipo();
    const bool devolucion = tipo && tipo->guardado.saldoAFavorOrigen;
    // Null amounts count as zero; otherwise a single null would make the whole sum unusable.
    auto rs =
        m_conexion.Consultar(u"SELECT COALESCE(Total_Documento,0), COALESCE(Abonado_Documento,0), "
                             "COALESCE(Devolucion_Documento,0), COALESCE(Interes_Documento,0), "
                             "COALESCE(Credito_Documento,0) FROM `%1` WHERE Control_Documento=? "
                             "AND Nombre_Documento=? AND Folio_Documento=?"_s.arg(tabla),
                             {control, d.TipoDocumento, c.folio});
    if (!rs || !rs->Siguiente())
        return false;
    // Positive means the party has money in its favour. Total 100, paid 60, returned 50, interest
    // 5 and credit 0 give -(100-60-50+5+0) = 5. Credit already granted is added back, so the same
    // excess is not granted twice: with those 5 stored as credit, the next run gives 0.
    const double diferencia = devolucion
        ? rs->Valor(0).toDouble()
        : -(rs->Valor(0).toDouble() - rs->Valor(1).toDouble() - rs->Valor(2).toDouble()
            + rs->Valor(3).toDouble() + rs->Valor(4).toDouble());
    // The result set is released before the same connection runs the next statement.
    rs.reset();
    // Nothing in favour: the sign is turned back to store what is owed, so total 100 with 60 paid
    // gives -40 and a balance of 40. A return leaves its own row untouched here and at the end.
    if (diferencia <= 0)
        return devolucion
            || m_conexion.Ejecutar(u"UPDATE `%1` SET Saldo_Documento=? WHERE Control_Documento=? "
                                   "AND Nombre_Documento=?"_s.arg(tabla),
                                   {-diferencia, control, d.TipoDocumento});
    if (c.respuestas.crearNotaSaldo) {
        const QString tipoNota = TipoNotaSaldo(d.TipoDocumento);
        // The note takes its folio from the numbering of `documento`, the table it is inserted
        // into whatever the original's table is. Without a folio the step fails before writing
        // anything.
        const QString folioNota =
            clsObtenerFolios(m_conexion).FolioDelDocumento(tipoNota, u"documento"_s);
        if (folioNota.isEmpty())
            return false;
        const QDateTime ahora = QDateTime::currentDateTime();
        // The note shares the original's control number and is told apart by its type and folio.
        // Its date is the clock's at this moment, not the document's.
        Columnas columnas{{u"Control_Documento"_s, control},
                          {u"Folio_Documento"_s, folioNota},
                          {u"Nombre_Documento"_s, tipoNota},
                          {u"Fecha_Documento"_s, ahora.toString(u"yyyy/MM/dd HH:mm:ss"_s)},
                          {u"Fecha_Interes"_s, ahora.toString(u"yyyy/MM/dd"_s)}};
        columnas << Partes(d, c.respuestas, true) << ValorColumna{u"Estado_Documento"_s, u""_s}
                 << ValorColumna{u"Subtotal_Documento"_s, diferencia}
                 << ValorColumna{u"Total_Documento"_s, diferencia}
                 << ValorColumna{u"Saldo_Documento"_s, diferencia};
        if (!Insertar(m_conexion, u"documento"_s, columnas))
            return false;
    }
    // The excess leaves the balance and joins any earlier credit. The type in the WHERE matters:
    // the note just inserted has the same control number, and matching on that alone could clear
    // its balance too.
    return devolucion
        || m_conexion.Ejecutar(u"UPDATE `%1` SET Saldo_Documento=0, "
                               "Credito_Documento=COALESCE(Credito_Documento,0)+? "
                               "WHERE Control_Documento=? AND Nombre_Documento=?"_s.arg(tabla),
                               {diferencia, control, d.TipoDocumento});
}

// Two passes over the same fields: characters first, which needs no column widths, then lengths. A
// bad character in a later field is thus reported before an overlong value in an earlier one.
std::optional<QString> GuardarDocumento::ValorQueNoCabe(const Documento& documento)
{
    const QString tabla = documento.Tabla();
    if (!EsTablaEncabezado(tabla))
        return QString();
    // Reading the widths needs a live connection. The outcome of reopening is not checked here; a
    // failure shows up as widths that cannot be read.
    if (!m_conexion.Abierta() || m_conexion.Perdida())
        m_conexion.Reabrir();
    const EncabezadoDocumento& e = documento.encabezado;
    const QString noCliente = documento.NoCliente();
    struct Campo
    {
        const char16_t* nombre;
        const char16_t* columna;
        const QString* valor;
    };
    // Each entry pairs the label shown to the user with its column and a pointer to the value. The
    // pointers refer to `documento` and to the local `noCliente`, which both outlive the array.
    const Campo campos[] = {
        {u"Folio", u"Folio_Documento", &e.folioManual},
        {u"Código", u"No_cliente", &noCliente},
        {u"Nombre", u"NombreCliente", &e.nombreEmpresa},
        {u"Teléfono", u"Telefono_entrega", &e.telefono},
        {u"Condición de pago", u"Condicion_Pago", &e.condicion},
        {u"Moneda", u"Tipo_Moneda", &e.moneda},
        {u"Vendedor", u"Vendedor_documento", &e.vendedor},
        {u"Ruta", u"Ruta_Cliente", &e.ruta},
        {u"Domicilio de entrega", u"Domicilio_Entrega", &e.domicilio},
        {u"Código postal", u"CP_Entrega", &e.cp},
        {u"Ciudad", u"Ciudad_Entrega", &e.ciudad},
        {u"Estado", u"Estado_Entrega", &e.estado},
        {u"País", u"Pais_Entrega", &e.pais},
        {u"Almacén", u"AlmacenDe_documento", &e.almacenNombre},
        {u"Observaciones", u"Observaciones_Documento", &e.observaciones},
        {u"Forma de pago", u"FormaPago", &e.formaPago},
        {u"Número de cuenta", u"NumeroCuenta", &e.numeroCuenta},
    };
    for (const Campo& campo : campos)
        if (!TextoAlmacenable(*campo.valor))
            return TextoNoAlmacenable(QString::fromUtf16(campo.nombre));

    const std::optional<AnchosTabla> anchos = AnchosDeColumnas(m_conexion, tabla);
    if (!anchos)
        return std::nullopt;
    for (const Campo& campo : campos) {
        // Widths are looked up by lower-case column name, hence the conversion.
        const QString noCabe =
            TextoQueNoCabe(QString::fromUtf16(campo.nombre), *campo.valor,
                           anchos->value(QString::fromUtf16(campo.columna).toLower()));
        if (!noCabe.isEmpty())
            return noCabe;
    }
    return QString();
}

// `resultado` must carry the control number and folio the unanswered save took, and `documento`
// and `respuestas` must be those it was given, since the row is matched against them.
GuardarDocumento::Comprobado GuardarDocumento::Comprobar(const Documento& documento,
                                                         const RespuestasGuardado& respuestas,
                                                         const ResultadoGuardado& resultado)
{
    const QString tabla = documento.Tabla();
    if (!EsTablaEncabezado(tabla))
        return Comprobado::SinRespuesta;
    if (!m_conexion.Abierta() || m_conexion.Perdida())
        m_conexion.Reabrir();
    // Only the header this save wrote tells: the set may be gone because another window on it
    // saved or dropped it, and a line typed afterwards makes it again. The numbers a
    // rolled-back save took may be another station's by now, so the header is the one this
    // station wrote at that moment, its name cut as the column stored it.
    const std::optional<AnchosTabla> anchos = AnchosDeColumnas(m_conexion, tabla);
    if (!anchos)
        return Comprobado::SinRespuesta;
    // A station name of "CAJA-01" in a column of 5 characters is searched as "CAJA-"; the full
    // name would never match the stored one. A negative width means no cut.
    const qint64 largo = anchos->value(u"computadora_documento"_s).caracteres;
    const QString computadora =
        largo >= 0 ? respuestas.estacion.computadora.left(largo) : respuestas.estacion.computadora;
    const QString fecha = documento.encabezado.fecha.toString(u"yyyy/MM/dd"_s) + respuestas.hora;
    // A new document has no key yet, so its numbers and type identify it. A modified one exists
    // whether or not the save landed, so its key alone proves nothing: the moment and station tell
    // this write from the previous one.
    const Escalar encabezado = documento.Nuevo()
        ? m_conexion.ConsultarEscalar(
            u"SELECT COUNT(*) FROM `%1` WHERE Control_Documento=? AND Folio_Documento=? "
            "AND Nombre_Documento=? AND Computadora_Documento=? AND Fecha_Documento=?"_s.arg(tabla),
            {resultado.control.toLongLong(), resultado.folio, documento.TipoDocumento, computadora,
             fecha})
        : m_conexion.ConsultarEscalar(
            u"SELECT COUNT(*) FROM `%1` WHERE No_Documento=? AND Fecha_Documento=? "
            "AND Computadora_Documento=?"_s.arg(tabla),
            {documento.NoDocumento.toLongLong(), fecha, computadora});
    // A query that failed is kept apart from a count of zero. Taking it for zero would tell the
    // user to save again a document that may already be stored.
    if (!encabezado.Leido())
        return Comprobado::SinRespuesta;
    return encabezado.valor.toLongLong() > 0 ? Comprobado::Guardado : Comprobado::NoGuardado;
}
