// The counter sale's checks before saving: the window hands its sale to the checker.

#include "core/CargarDatos.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "documents/TotalesDocumento.h"
#include "documents/ValidarDocumento.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/ValidacionVenta.h"

using namespace Qt::StringLiterals;

bool FrmVentasMostrador::ValidarVenta()
{
    // The limit and price checks read the set's lines, not the labels' texts.
    const std::optional<TotalesDocumento> totales =
        LeerTotalesDocumento(m_conexion, m_estado.FolioTabla());
    if (!totales)
        return ValidadorDocumento::NoSePudo();
    DatosValidacion datos;
    datos.venta = m_estado.venta;
    datos.venta.totales = *totales;
    // A new sale with lines: the credit limit applies to it.
    datos.venta.DocumentoModificado = true;
    datos.venta.encabezado.desglose = 0;
    if (m_estado.Folios)
        datos.venta.encabezado.folioManual = m_estado.Folios->Manual;
    datos.maximoArticulos = m_estado.MaximoArticulos;
    datos.clientePredeterminado = m_estado.ClientePredeterminado;
    if (const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get()) {
        datos.notaPendiente = usuario->NotaPendiente;
        datos.notaVencida = usuario->NotaVencida;
        datos.saldoExcedente = usuario->SaldoExcedente;
        datos.rangoPrecios = usuario->RangoPrecios;
    }
    datos.comprobarExistencias = BuscarDato(u"ComprobarExistencias"_s).value_or(QString());
    return ValidarVentaMostrador(m_conexion, datos);
}
