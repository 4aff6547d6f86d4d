/*
 * Runs the checks a document must pass before it is saved, showing the user each refusal or
 * question. `Validar` takes them in order and stops at the first that fails: the right to modify,
 * the lines with their condition and state, credit for `venta` and `factura`, the folio typed by
 * hand, captured serials and pedimentos, the price range, and last the stock check supplied by the
 * caller. The steps that query the working set or the customer's notes refuse through `NoSePudo`
 * when the query fails. `Cadena` and `ConvertirEnUnaLinea` leave flags that the window reads
 * afterwards.
 */
#include "documents/ValidarDocumento.h"

#include <QDateTime>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/IdentificadorValido.h"
#include "core/Registro.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/db/Sentencia.h"
#include "core/db/TextoAlmacenable.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

const QString aviso = u"Aviso"_s;

// Returns false so a check can show its message and fail in one statement. In `Cadena`, which
// returns an int, that false becomes 0, its value for a refusal.
bool Rechazar(const QString& texto, const QString& titulo = aviso)
{
    MsgBox(texto, Botones::Aceptar, Icono::Informacion, titulo);
    return false;
}

// Only `Si` counts as consent; whatever else the box returns stops the check.
bool Preguntar(const QString& texto)
{
    return MsgBox(texto, Botones::SiNo, Icono::Ninguno, aviso, Respuesta::Si) == Respuesta::Si;
}

/// A three-state right: 0 refuses with `rechazo`, 1 asks `pregunta` (once when `preguntado`
/// is given), 2 passes. A combo left without a choice refuses like 0.
bool TresEstados(int derecho, const QString& rechazo, const QString& pregunta,
                 bool* preguntado = nullptr)
{
    if (derecho == 2)
        return true;
    if (derecho != 1)
        return Rechazar(rechazo);
    if (preguntado && *preguntado)
        return true;
    if (!Preguntar(pregunta))
        return false;
    // Only a yes is remembered. A no makes the caller's check fail at once, so the flag never has
    // to hold it.
    if (preguntado)
        *preguntado = true;
    return true;
}

// Opens a '' quote that the caller must close: with a limit of 20 the text ends in ''20 and the
// caller adds the closing quotes and the rest of the sentence.
QString Limite(int limite)
{
    return u"El número máximo de productos para este documento es de: ''"_s
        + QString::number(limite);
}

} // namespace

// The three arguments are kept as references, so the connection, the document and the options must
// outlive the validator; do not pass a temporary for the options.
ValidadorDocumento::ValidadorDocumento(Conexion& conexion, const Documento& documento,
                                       const OpcionesValidacion& opciones)
    : m_conexion(conexion)
    , m_documento(documento)
    , m_opciones(opciones)
{ }

bool ValidadorDocumento::NoSePudo()
{
    return Rechazar(u"No se pudo revisar el documento antes de guardarlo, no se guardó. "
                    "Inténtalo de nuevo."_s);
}

bool ValidadorDocumento::Validar()
{
    // Cleared on every run, so a second attempt with the same object does not report the condition
    // or the conversion of the first.
    m_faltaCondicion = false;
    m_unaLinea = false;
    // A document without a number has not been saved yet, so the right to modify is asked only for
    // a numbered one that was changed.
    if (!m_documento.NoDocumento.isEmpty() && m_documento.DocumentoModificado
        && !DerechoModificar())
        return false;
    // Both 1 and 2 go on: after the conversion to one line the remaining checks still run, now
    // against the rewritten set.
    const int cadena = Cadena();
    if (cadena == 0)
        return false;
    const bool cliente =
        m_documento.TipoDocumento == u"venta"_s || m_documento.TipoDocumento == u"factura"_s;
    if (cliente && !Credito())
        return false;
    if (!FolioEscrito())
        return false;
    if (!Capturas(u"serieaux"_s, u"Serie_Lote"_s,
                  u"Debes revisar las Series o Lotes del Articulo ''"_s))
        return false;
    if (!Capturas(u"pedimentoaux"_s, u"Pedimento"_s,
                  u"Debes revisar los Pedimentos del Articulo ''"_s))
        return false;
    if (cliente && !RangoPrecios())
        return false;
    // Calling an empty `std::function` would throw, so a missing stock check is tested for here
    // and passes.
    if (!m_documento.encabezado.actualizarInventario || !m_opciones.comprobarExistencias)
        return true;
    return m_opciones.comprobarExistencias();
}

// Two layers: first the user's own right for the type, then the types that cannot be modified at
// all. A user who holds the right is still refused for `factura` and `devolucion`. Types without a
// permission record skip the first layer.
bool ValidadorDocumento::DerechoModificar()
{
    const TipoDocumento* tipo = m_documento.Tipo();
    if (tipo && tipo->permisos) {
        // Without a current user the right is taken as 0 instead of reading through a null
        // pointer.
        const quint8 propio = modModulo::UsuarioActual
            ? tipo->Derecho(*modModulo::UsuarioActual, &clsPermisosDocumentos::Modificar)
            : quint8(0);
        if (VerificarPermiso(propio, tipo->ColumnaModificar()) == 0)
            return false;
    }
    if (m_documento.TipoDocumento == u"factura"_s)
        return Rechazar(
            u"Una factura no puede ser modificada, debes cancelarla y volver a crearla."_s);
    if (m_documento.TipoDocumento == u"devolucion"_s)
        return Rechazar(
            u"Una devolucion no puede ser modificada, debes cancelarla y volver a crearla."_s);
    return true;
}

int ValidadorDocumento::Cadena()
{
    // Excluding set 0 makes a window without a set count no lines, so it is refused as empty even
    // if rows with `FolioTabla` 0 exist.
    const Escalar lineas = m_conexion.ConsultarEscalar(
        u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=? AND FolioTabla<>0"_s,
        {m_documento.FolioTabla});
    if (!lineas.Leido())
        return NoSePudo();
    const qint64 numero = lineas.valor.toLongLong();
    if (numero == 0)
        return Rechazar(u"No hay Articulos en el documento"_s);
    // The limit itself is still allowed: with a maximum of 20, 20 lines go on to the next checks
    // and 21 end up here.
    if (numero > m_opciones.maximoLineas) {
        if (m_documento.TipoDocumento != u"factura"_s) {
            MsgBox(Limite(m_opciones.maximoLineas) + u"'' productos."_s, Botones::Aceptar,
                   Icono::Advertencia, u"Korvatel - ¡Aviso!"_s);
            return 0;
        }
        if (!Preguntar(Limite(m_opciones.maximoLineas)
                       + u"'' productos, ¿deseas guardarlo bajo un concepto único?"_s))
            return 0;
        // Returning here leaves out the condition and state checks below. When the conversion
        // fails its message has already been shown, so 0 is enough.
        return ConvertirEnUnaLinea() ? 2 : 0;
    }
    // The flag is set before the refusal so the window can tell this case from the others and
    // focus the right box.
    if (m_documento.encabezado.condicion.isEmpty()) {
        m_faltaCondicion = true;
        return Rechazar(u"Debes elegir una condición de pago."_s);
    }
    // The state is searched for the word, not compared whole, so a longer state text that includes
    // it also blocks the change.
    if (m_documento.DocumentoModificado
        && m_documento.encabezado.estadoDocumento.contains(u"Cancelado"_s))
        return Rechazar(u"No puedes modificar un documento Cancelado."_s,
                        u"Problema de cancelación."_s);
    if (m_documento.DocumentoModificado
        && m_documento.encabezado.estadoDocumento.contains(u"Facturado"_s))
        return Rechazar(
            u"No puedes modificar un documento Facturado, antes debes cancelar la factura"_s,
            u"Aviso."_s);
    return 1;
}

// Replaces all lines of the set with a single one of code '/' and quantity 1 that carries the
// document's totals. The captured serials and pedimentos of the set go too, since the lines they
// belonged to no longer exist; `Capturas` then finds nothing to compare.
bool ValidadorDocumento::ConvertirEnUnaLinea()
{
    // The concept is asked before the set is touched, so no question runs inside the work.
    Registro registro;
    const QString anterior = registro.GetSetting(u"factura"_s, u"Concepto"_s, QString());
    const QString concepto = Dialogos::Actual()
                                 .Entrada(u"Indica el concepto que se imprimirá en la factura:"_s,
                                          u"Concepto para la Factura"_s, anterior)
                                 .value_or(QString());
    // Stored before the transaction, so the text is suggested next time even if the rewrite fails.
    registro.SaveSetting(u"factura"_s, u"Concepto"_s, concepto);

    // The amounts come from the totals in memory, because the lines they were summed from are
    // deleted first.
    const TotalesDocumento& t = m_documento.totales;
    const QVariantList conjunto{m_documento.FolioTabla};
    const QDateTime fecha = QDateTime::currentDateTime();
    // The && chain stops at the first statement that fails and hands that failure to the
    // transaction, so the lines are not deleted without the new one being inserted. With a
    // quantity of 1, `Precio` and `Importe` both take the subtotal.
    const bool escrito = bool(EjecutarEnTransaccion(m_conexion, [&] {
        return m_conexion.Ejecutar(
                   u"DELETE a FROM documentoaux a FORCE INDEX (FolioTabla) WHERE a.FolioTabla=?"_s,
                   conjunto)
            && m_conexion.Ejecutar(u"DELETE FROM serieaux WHERE FolioTabla=?"_s, conjunto)
            && m_conexion.Ejecutar(u"DELETE FROM pedimentoaux WHERE FolioTabla=?"_s, conjunto)
            && m_conexion.Ejecutar(
                u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, Descuento, "
                "Importe, Descuentos, Ieps, Iva, Total, FechaEntrega, Actualizados, Verificados, "
                "FolioTabla, DocumentoTabla, ComputadoraTabla) "
                "VALUES ('/', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)"_s,
                {concepto, t.Subtotal, t.Descuento, t.Subtotal, t.Descuento, t.Ieps, t.Iva, t.Total,
                 fecha, m_documento.FolioTabla, m_documento.TipoDocumento,
                 modModulo::NombreEquipo()});
    }));
    if (!escrito)
        return NoSePudo();
    // Set only once the transaction has succeeded, so the window never learns of a conversion that
    // did not happen.
    m_unaLinea = true;
    return true;
}

// The cheaper refusals come first: the default counter customer on credit, then the fingerprint,
// and only then the queries over the customer's notes.
bool ValidadorDocumento::Credito()
{
    const bool mostrador = BuscarDato(u"CreditoEnMostrador"_s) == u"0"_s;
    if (mostrador && !m_documento.encabezado.pagoInmediato) {
        // The default customer is a setting kept per document type, so `venta` and `factura` may
        // each have their own; 000 is used when none is stored.
        const QString predeterminado =
            Registro().GetSetting(m_documento.TipoDocumento, u"ClientePredeterminado"_s, u"000"_s);
        if (m_documento.encabezado.CodigoEmpresa == predeterminado)
            return Rechazar(u"El cliente VENTAS DE MOSTRADOR debe pagar sus notas de contado."_s);
    }
    // On credit, a `venta` always needs the fingerprint, while a `factura` needs it only when
    // `TablaFoliosFactura` is empty.
    if (BuscarDato(u"CreditoConHuella"_s) == u"1"_s && !m_documento.encabezado.pagoInmediato
        && (m_documento.TipoDocumento == u"venta"_s
            || m_documento.origen.TablaFoliosFactura.isEmpty())
        && !Huella())
        return false;
    return NotasPendientes() && LimiteCredito();
}

bool ValidadorDocumento::Huella()
{
    // The fingerprint window takes its input from these globals and leaves its answer in the first
    // one. They are saved and put back so that a dialog already using them finds its own values.
    const QString parametro1 = modModulo::ParametroDialogo1;
    const QString parametro2 = modModulo::ParametroDialogo2;
    modModulo::ParametroDialogo1 = m_documento.encabezado.CodigoEmpresa;
    modModulo::ParametroDialogo2 = u"cliente"_s;
    // No fingerprint window: nothing can be verified.
    const bool abierta = RegistroVentanas::Abrir(u"FrmLeeHuella"_s);
    // The answer has to be read before the globals are restored, or it would be overwritten by the
    // earlier value.
    const bool verificado = abierta && modModulo::ParametroDialogo1 == u"Verificado"_s;
    modModulo::ParametroDialogo1 = parametro1;
    modModulo::ParametroDialogo2 = parametro2;
    if (!verificado)
        return Rechazar(
            u"Debes activar la casilla pago inmediato para la verificacion por huella digital."_s);
    return true;
}

bool ValidadorDocumento::NotasPendientes()
{
    // A document already saved is not stopped by the customer's other debts, nor is one whose
    // source is a `venta`.
    if (!m_documento.NoDocumento.isEmpty() || m_documento.origen.DocumentoOrigen == u"venta"_s)
        return true;
    // A note is overdue only after its days have passed: with 30 days of credit, day 30 is still
    // in time and day 31 is overdue. COALESCE keeps notes whose state is NULL, which a bare <>
    // would drop.
    const auto notas = m_conexion.Consultar(
        u"SELECT v.Folio_Documento, "
        "IF(DATEDIFF(CURDATE(), v.Fecha_Documento) > c.Dias, '1', '0') AS Vencida "
        "FROM documentoventa v JOIN condpago c ON v.Condicion_Pago = c.Codigo_cond "
        "WHERE v.No_Cliente = ? AND v.Saldo_Documento > 0 "
        "AND COALESCE(v.Estado_Documento, '') <> 'Cancelado' "
        "ORDER BY v.Fecha_Documento, v.Folio_Documento"_s,
        {m_documento.encabezado.CodigoEmpresa});
    if (!notas)
        return NoSePudo();
    // One flag per question, so a customer with five open notes is asked at most once about owing
    // and once about being overdue.
    bool pendientePreguntada = false;
    bool vencidaPreguntada = false;
    while (notas->Siguiente()) {
        if (!TresEstados(m_opciones.pendiente, u"Este cliente tiene cuenta por pagar."_s,
                         u"Este cliente tiene cuenta por pagar, ¿deseas generar otra?"_s,
                         &pendientePreguntada))
            return false;
        if (notas->Valor(1).toString() == u"1"_s
            && !TresEstados(m_opciones.vencida, u"Este cliente tiene una cuenta vencida."_s,
                            u"Este cliente tiene una cuenta vencida, ¿deseas generar otra?"_s,
                            &vencidaPreguntada))
            return false;
    }
    // `Siguiente` also returns false on an error, so the end of the loop alone does not prove that
    // every note was read.
    if (notas->UltimoError().Hay())
        return NoSePudo();
    return true;
}

bool ValidadorDocumento::LimiteCredito()
{
    // From the customer, so a first sale on credit meets the limit too: a customer without
    // open notes has used nothing of it, not an unlimited credit.
    QString sql = u"SELECT c.Credito, COALESCE(SUM(v.Saldo_Documento), 0) AS Ejercido, "
                  "COUNT(v.Saldo_Documento) AS Notas "
                  "FROM cliente c LEFT JOIN documentoventa v ON v.No_Cliente = c.Codigo_cliente "
                  "AND v.Saldo_Documento > 0 "
                  "AND COALESCE(v.Estado_Documento, '') <> 'Cancelado'"_s;
    QVariantList valores;
    // A saved document leaves its own stored balance out, or it would count twice: once in the
    // open notes and again in its total. The null-safe <=> keeps notes without a control number in
    // the sum. This clause belongs to the join, so it must be added before the WHERE, and its
    // value bound before the customer code.
    if (!m_documento.NoDocumento.isEmpty()) {
        sql += u" AND NOT (v.Control_Documento <=> ?)"_s;
        valores << m_documento.origen.NumeroControl;
    }
    sql += u" WHERE c.Codigo_cliente = ? GROUP BY c.Codigo_cliente, c.Credito"_s;
    valores << m_documento.encabezado.CodigoEmpresa;
    const auto fila = m_conexion.Consultar(sql, valores);
    if (!fila)
        return NoSePudo();
    // No row and no error means there is no such customer, and so no limit to apply.
    if (!fila->Siguiente())
        return fila->UltimoError().Hay() ? NoSePudo() : true;
    const double credito = fila->Valor(0).toDouble();
    const double ejercido = fila->Valor(1).toDouble();
    if (m_opciones.limiteSoloConNotas && fila->Valor(2).toLongLong() == 0)
        return true;
    // Reaching the limit exactly is allowed: with a credit of 1000 and 700 in use, a total of 300
    // passes and 301 goes to the three-state right. An unchanged document is not measured.
    if (!m_documento.DocumentoModificado || ejercido + m_documento.totales.Total <= credito)
        return true;
    return TresEstados(m_opciones.excedente, u"Este cliente excede su límite de crédito."_s,
                       u"El cliente excede su límite de crédito, ¿Deseas Continuar?"_s);
}

bool ValidadorDocumento::FolioEscrito()
{
    const QString& folio = m_documento.encabezado.folioManual;
    if (folio.isEmpty())
        return true;
    // Such a folio could never be stored: no lookup, and the cashier learns what to change.
    if (!TextoAlmacenable(folio))
        return Rechazar(u"El Folio:  "_s + folio
                        + u"  tiene caracteres que no se pueden guardar (emojis u otros "
                          "símbolos especiales), indica otro."_s);
    // A table name cannot be bound as a parameter and is written into the SQL, so it must be a
    // valid identifier.
    if (!IdentificadorValido(m_documento.Tabla()))
        return NoSePudo();
    const Escalar existe = m_conexion.ConsultarEscalar(
        u"SELECT Folio_Documento FROM `%1` WHERE Folio_Documento = ? AND Nombre_documento = ? "
        "LIMIT 1"_s.arg(m_documento.Tabla()),
        {folio, m_documento.TipoDocumento});
    // Failure and absence are kept apart: a failed lookup refuses, and only a lookup that finds no
    // row proves the folio is free for this document type.
    if (existe.estado == Escalar::Estado::Fallo)
        return NoSePudo();
    if (existe.estado == Escalar::Estado::SinFila)
        return true;
    return Rechazar(u"El Folio:  "_s + folio + u"  ya existe, indica otro."_s);
}

// Refuses when a code has more captured numbers than units: lines of 2 and 1 allow three serials,
// and a fourth is refused. Fewer than the quantity pass. `tabla` and `columna` are written into
// the SQL as they are, so callers must pass fixed names.
bool ValidadorDocumento::Capturas(const QString& tabla, const QString& columna,
                                  const QString& texto)
{
    // Only this set's captured numbers count; a code on several lines is compared with the
    // quantity of all its lines.
    const auto filas = m_conexion.Consultar(
        u"SELECT d.Codigo FROM documentoaux d "
        "WHERE d.FolioTabla = ? AND EXISTS (SELECT 1 FROM `%1` WHERE FolioTabla = ?) "
        "GROUP BY d.Codigo "
        "HAVING (SELECT COUNT(*) FROM `%1` s WHERE s.FolioTabla = ? AND s.Codigo = d.Codigo "
        "AND COALESCE(s.`%2`, '') <> '') > SUM(d.Cantidad) "
        "ORDER BY MIN(d.Numero) LIMIT 1"_s.arg(tabla, columna),
        {m_documento.FolioTabla, m_documento.FolioTabla, m_documento.FolioTabla});
    if (!filas)
        return NoSePudo();
    if (!filas->Siguiente())
        return filas->UltimoError().Hay() ? NoSePudo() : true;
    return Rechazar(texto + filas->Valor(0).toString() + u"'' antes de continuar."_s);
}

// Looks for the first line whose price lies outside the product's range from `P2_producto` to
// `P5_producto`, both ends included. Lines whose code is not in `producto` drop out of the join
// and are not checked.
bool ValidadorDocumento::RangoPrecios()
{
    const QString iva = u"CAST(p.Iva_producto AS DECIMAL(15,6))"_s;
    QString precio = u"d.Precio"_s;
    // With a tax breakdown the line price is before tax, so the taxes are added before comparing:
    // 100 with IEPS 8 and IVA 16 becomes 108 and then 125.28. IVA is charged on the price with
    // IEPS, and a company marked NA leaves IEPS out.
    if ((m_documento.encabezado.desglose != 0)) {
        const QString base = m_documento.encabezado.RegIepsEmpresa == u"NA"_s
            ? u"d.Precio"_s
            : u"(d.Precio + d.Precio * CAST(p.Ieps_producto AS DECIMAL(15,6)) / 100)"_s;
        precio = u"ROUND(%1 + %1 * %2 / 100, %3)"_s.arg(base, iva).arg(int(modModulo::DecMoneda));
    }
    const auto fila = m_conexion.Consultar(
        u"SELECT d.Precio, d.Codigo FROM documentoaux d "
        "JOIN producto p ON d.Codigo = p.Codigo_producto "
        "WHERE d.FolioTabla = ? AND %1 NOT BETWEEN p.P2_producto AND p.P5_producto "
        "ORDER BY d.Numero LIMIT 1"_s.arg(precio),
        {m_documento.FolioTabla});
    if (!fila)
        return NoSePudo();
    if (!fila->Siguiente())
        return fila->UltimoError().Hay() ? NoSePudo() : true;
    const QString texto = u"El precio: $ "_s + NumeroPlano(fila->Valor(0).toDouble())
        + u" para el producto : "_s + fila->Valor(1).toString();
    // The message names only the first line found, and the answer given here settles the check for
    // the whole document.
    if (m_opciones.rango == 2)
        return true;
    if (m_opciones.rango == 1)
        return MsgBox(texto
                          + u", esta fuera del rango permitido, ¿Deseas continuar con la venta?"_s,
                      Botones::SiNo, Icono::Pregunta, aviso, Respuesta::No)
            == Respuesta::Si;
    return Rechazar(texto + u", esta fuera del rango permitido, corrigelo."_s);
}
