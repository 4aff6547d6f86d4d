/*
 * Prints one `cortecaja` row through a print format. `LeerCorte` reads the row with its derived
 * amounts and turns its date-times into text, and the print job then lays out the header and
 * footer sectors from that data set. `ImprimirCorte` prepares the printer first, because only that
 * step tells whether the format is drawn or written as text. In text mode it hands over to
 * `ImprimirCorteTexto`, which makes a job of its own and reads the row again. Both paths register
 * `Numero` for the numeric field types before they print.
 */
#include "sales/ImpresionCorte.h"

#include <QDateTime>

#include "core/db/ConjuntoDatos.h"
#include "core/impresion/LectorImpresion.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "platform/LienzoImpresion.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList sectoresCorte{u"Encabezado"_s, u"Pie"_s};
const QStringList tiposNumericos{u"CampoM"_s, u"CampoC"_s};

/// Field `Campo` of the row as a grouped number of `decimales` places; empty when it is null,
/// missing or no number.
QString Numero(const FilaImpresion& fila, const ConjuntoDatos& datos, int decimales)
{
    const int indice = datos.IndiceColumna(fila.Campo);
    if (indice < 0)
        return {};
    const QVariant valor = datos.Campo(indice);
    bool numero = false;
    const double cantidad = valor.toDouble(&numero);
    // A null of a numeric type can convert to 0 with success, so it is tested apart; otherwise it
    // would print as a zero amount.
    if (valor.isNull() || !numero)
        return {};
    return FormatoNumero(cantidad, decimales);
}

/// How the notice of a closing that is not there names it.
QString NombreCorte(qint64 Id)
{
    return u"el corte de caja %1"_s.arg(Id);
}

} // namespace

ImpresionCorte::ImpresionCorte(clsImprimirDocumento::AbridorLienzo abrir)
    : m_abrir(std::move(abrir))
{ }

QString ImpresionCorte::ConsultaCorte()
{
    // With 500 before, 1200 cash, 300 left, a total of 1500 and 1480 from sales, the four columns
    // give 20, 1700, 1400 and 1700. A NULL operand makes its result NULL, which `Numero` prints as
    // empty.
    return u"SELECT *, (TotalEnCaja-DineroDeVenta) AS TotalDiferencias, "
           "(AnteriorEnCaja-ActualEnCaja+TotalEnCaja) AS DineroAentregar, "
           "(AnteriorEnCaja+EfectivoEnCaja-ActualEnCaja) AS EfectivoAentregar, "
           "(AnteriorEnCaja+EfectivoEnCaja) AS EfectivoActual FROM cortecaja WHERE Id = ?"_s;
}

void ImpresionCorte::LeerCorte(qint64 Id, ConjuntoDatos& datos) const
{
    // Read once, without the executor's retries: a closing that cannot be read prints
    // nothing.
    if (!modModulo::Conexion || !datos.Abrir(*modModulo::Conexion, ConsultaCorte(), {Id}))
        return;
    // "Campo" prints the closing's date and time as the station writes them.
    for (qsizetype fila = 0; fila < datos.Filas().size(); ++fila)
        for (int columna = 0; columna < datos.Columnas().size(); ++columna) {
            const QVariant& valor = datos.Filas()[fila][columna];
            if (valor.typeId() == QMetaType::QDateTime)
                datos.PonerValor(fila, columna,
                                 valor.toDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s));
        }
    // `Numero` reads fields from the current row, so the set is left on its first.
    datos.MoverPrimero();
}

void ImpresionCorte::ImprimirCorte(const QString& Formulario, qint64 Id, BarrasImpresion* barras)
{
    clsImprimirDocumento trabajo(m_abrir);
    trabajo.SeleccionarImpresora(barras);
    if (trabajo.PrepararImpresora(Formulario) == clsImprimirDocumento::Preparacion::Texto) {
        // The canvas opened for the settings is ended empty: nothing reaches the printer.
        if (LienzoImpresion* lienzo = trabajo.Lienzo())
            lienzo->FinDocumento();
        ImprimirCorteTexto(Formulario, Id, barras);
        return;
    }
    ConjuntoDatos datos;
    LeerCorte(Id, datos);
    if (!clsImprimirDocumento::HayDocumento(datos, NombreCorte(Id))) {
        // The canvas has to be ended on this way out too, since preparing the printer may have
        // opened it.
        if (LienzoImpresion* lienzo = trabajo.Lienzo())
            lienzo->FinDocumento();
        return;
    }
    const int decimales = modModulo::DecMoneda;
    trabajo.PonerTiposPropios(tiposNumericos,
                              [decimales](const FilaImpresion& fila, const ConjuntoDatos& d) {
                                  return Numero(fila, d, decimales);
                              });
    trabajo.DibujarSectores(Formulario, datos, sectoresCorte);
}

void ImpresionCorte::ImprimirCorteTexto(const QString& Formulario, qint64 Id,
                                        BarrasImpresion* barras)
{
    clsImprimirDocumento trabajo(m_abrir);
    trabajo.SeleccionarImpresora(barras);
    ConjuntoDatos datos;
    LeerCorte(Id, datos);
    if (!clsImprimirDocumento::HayDocumento(datos, NombreCorte(Id)))
        return;
    const int moneda = modModulo::DecMoneda;
    const int cantidad = modModulo::DecCant;
    trabajo.PonerTiposPropios(
        tiposNumericos, [moneda, cantidad](const FilaImpresion& fila, const ConjuntoDatos& d) {
            // With `DecCant` 3 and `DecMoneda` 2, a value of 5 prints as 5.000 in a "CampoC" field
            // and as 5.00 in a "CampoM" field. The drawn printout gives both types `DecMoneda`.
            return Numero(fila, d, fila.Tipo == u"CampoC"_s ? cantidad : moneda);
        });
    trabajo.ImprimirSectoresTexto(Formulario, datos, sectoresCorte);
}
