// The counter sale's article entry: the entry grammar, the lines it adds, the search grid,
// the totals and the commands that delete a line or open the product search.

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ConjuntoLineas.h"
#include "documents/EntradaProductos.h"
#include "documents/ListaProductos.h"
#include "documents/ModeloLineas.h"
#include "sales/EntradaMostrador.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/LectorBascula.h"

using namespace Qt::StringLiterals;

namespace {

// Mode handed to the search dialog in `EstadoDialogo`; the answer comes back in the same variable,
// where 1 means that a product was chosen.
constexpr int modoBusqueda = 41;
const QString textoCantidadIncorrecta = u"Error - Indico una cantidad incorrecta."_s;
const QString textoSinNivel =
    u"Error - La venta no tiene nivel de precio; elija uno en las opciones de la venta."_s;

// A setting that is missing, blank or not a whole number reads as 0.
int DatoEntero(const QString& clave)
{
    return BuscarDato(clave).value_or(QString()).trimmed().toInt();
}

} // namespace

CodigoCantidad FrmVentasMostrador::DesglosarCodigoBarras(const QString& texto,
                                                         const QString& formato)
{
    // A scan that is itself a product's code or barcode is never cut.
    const std::optional<QString> existente = EntradaProductos(m_conexion).BuscarCodigo(texto);
    // No value and an empty one both lead on to the cut; a code that is found keeps the whole scan
    // and counts one piece.
    if (existente && !existente->isEmpty())
        return {texto, 1};
    const FormaCodigoBarras forma{DatoEntero(u"NoCaracteresCodigoBarras"_s),
                                  DatoEntero(u"NoCaracteresEnteros"_s),
                                  DatoEntero(u"NoCaracteresDecimales"_s)};
    return CortarCodigoBarras(texto, formato, forma);
}

// Splits the text of the entry box into a code and a quantity, then looks the code up: a single
// match is added at once, several are offered in the search grid, and none starts a wider search
// with the text as typed.
void FrmVentasMostrador::CapturarProducto()
{
    const QString texto = TxtProducto->text();
    const QString formato = BuscarDato(u"CantidadEnCodigoBarras"_s).value_or(u"0"_s).trimmed();
    CodigoCantidad entrada;
    // The order of the branches matters: a text with an asterisk never goes to the barcode
    // layouts, and the double asterisk is handled before the general grammar sees it. "**750"
    // becomes code "750" with its quantity read from the scale.
    if (!texto.contains(u'*') && formato != u"0"_s) {
        entrada = DesglosarCodigoBarras(texto, formato);
    } else if (texto.contains(u"**"_s)) {
        entrada.codigo = QString(texto).remove(u"**"_s);
        if (const std::optional<QString> lectura = m_bascula->Leer())
            entrada.cantidad = LeerNumero(*lectura).value_or(0);
    } else if (const std::optional<CodigoCantidad> leida = LeerCantidadYCodigo(texto)) {
        entrada = *leida;
    } else {
        PonerError(textoCantidadIncorrecta);
        TxtProducto->setFocus();
        TxtProducto->selectAll();
        return;
    }
    // An unreadable scale text arrives here as 0; like any other zero or negative quantity it
    // becomes 1.
    if (entrada.cantidad <= 0)
        entrada.cantidad = 1;
    PonerError(QString());

    // Checked before the search, so at the limit the entry stops even for a code that would be
    // merged into an existing line. With a maximum of 20, a sale of 19 lines still lets an entry
    // through.
    if (DataArticulos->Lineas() >= m_estado.MaximoArticulos) {
        PonerError(TextoLimiteLineas(m_estado.MaximoArticulos));
        TxtProducto->setFocus();
        return;
    }

    const QString campos = BuscarDato(u"CamposFiltroDocumentos"_s).value_or(QString());
    if (!BuscarProductos(ConsultaCodigoExacto(entrada.codigo, campos)))
        return;
    const int encontrados = DataBusqueda->rowCount();
    const QString codigo =
        encontrados == 1 ? DataBusqueda->Valor(0, u"Codigo_producto"_s).toString() : QString();
    if (encontrados == 1 && !codigo.isEmpty()) {
        AgregarArticulo(codigo, entrada.cantidad);
        // Only the code stays in the box, selected, so the next entry types over it: after "**750"
        // it holds "750".
        TxtProducto->setText(entrada.codigo);
        TxtProducto->setFocus();
        TxtProducto->selectAll();
        return;
    }
    if (encontrados > 1) {
        // A row chosen there goes through `ElegirBusqueda`, which sets its own quantity.
        GrillaBusqueda->show();
        GrillaBusqueda->setFocus();
        return;
    }
    const int filas = DatoEntero(u"FilasFiltroDocumentos"_s);
    if (!BuscarProductos(ConsultaListaProductos(texto, campos, filas, true)))
        return;
    GrillaBusqueda->show();
    GrillaBusqueda->setFocus();
}

bool FrmVentasMostrador::BuscarProductos(const ConsultaLista& consulta)
{
    if (!DataBusqueda)
        DataBusqueda = new ListaProductos(m_conexion, this);
    // Setting a model gives the view a new selection model, so it is done only when the model
    // differs.
    if (GrillaBusqueda->model() != DataBusqueda)
        GrillaBusqueda->setModel(DataBusqueda);
    if (!consulta.error.isEmpty()) {
        // With the stored query cleared, `ReleerBusqueda` cannot bring back the results of an
        // earlier search.
        m_sqlBusqueda.clear();
        DataBusqueda->Consultar(QString(), {});
        GrillaBusqueda->show();
        Dialogos::Actual().Mensaje(consulta.error, Botones::Aceptar, Icono::Advertencia,
                                   TituloAviso, std::nullopt);
        return false;
    }
    m_sqlBusqueda = consulta.sql;
    m_valoresBusqueda = consulta.valores;
    DataBusqueda->Consultar(consulta.sql, consulta.valores);
    AnchosListaProductos(*GrillaBusqueda);
    return true;
}

void FrmVentasMostrador::ReleerBusqueda()
{
    if (!DataBusqueda || m_sqlBusqueda.isEmpty())
        return;
    DataBusqueda->Consultar(m_sqlBusqueda, m_valoresBusqueda);
    AnchosListaProductos(*GrillaBusqueda);
}

// Merges the quantity into the sale's line of that code when exactly one exists; otherwise inserts
// a new line. A code of "/" is never merged. The merge comes before the price level check, so it
// works without a level.
bool FrmVentasMostrador::AgregarArticulo(const QString& codigo, double cantidad)
{
    EntradaProductos entradas(m_conexion);
    const int nivel = m_estado.venta.encabezado.nivelPrecio;
    OpcionesEntrada opciones;
    opciones.IndicePrecio = nivel;
    opciones.TipoDocumento = m_estado.NombreDocumento();
    opciones.Equipo = modModulo::NombreEquipo();
    opciones.Cantidad = cantidad;
    opciones.PrecioSinRedondeo = true;
    opciones.ConPuntos = true;

    bool agregado = false;
    // A reference into the sale's state: assigning it below gives the sale its number. "0" means
    // that no number has been taken yet.
    QString& folio = m_estado.FolioTabla();
    if (folio != u"0"_s && codigo != u"/"_s
        && entradas.ContarEnConjunto(folio, codigo, codigo).value_or(0) == 1)
        agregado = entradas.Acumular(folio, codigo, 0, cantidad);
    else if (nivel < 1 || nivel > 5)
        // Without a level there is no price to read: nothing is inserted.
        PonerError(textoSinNivel);
    else if (folio == u"0"_s) {
        // The first line is inserted inside the callback, under the number being tried. An empty
        // result leaves the folio at "0", so the next article starts over here.
        const QString nuevo =
            ConjuntoLineas(m_conexion).NuevoFolioTabla([&](const QString& numero) {
                return entradas.InsertarLinea(opciones, codigo, numero) != 0;
            });
        if (!nuevo.isEmpty()) {
            folio = nuevo;
            agregado = true;
        }
    } else {
        agregado = entradas.InsertarLinea(opciones, codigo, folio) != 0;
    }

    // Read again even when nothing was added, so the grid shows what is stored.
    ActualizarDataArticulos();
    if (const int lineas = DataArticulos->Lineas(); lineas > 0) {
        // Column 3 is the quantity; the last line becomes current even if the merge went to an
        // earlier one.
        Grilla->setCurrentIndex(DataArticulos->index(lineas - 1, 3));
        Grilla->scrollToBottom();
    }
    return agregado;
}

void FrmVentasMostrador::CalcularTotales()
{
    const std::optional<TotalesDocumento> totales =
        TotalesMostrador(m_conexion)
            .Calcular(m_estado.FolioTabla(), m_estado.venta.encabezado.nivelPrecio,
                      m_estado.PorcentajeDescuento, m_estado.TipoDeDescuento);
    // Without a result the labels show default totals instead of keeping those of the previous
    // calculation.
    const TotalesDocumento sumas = totales.value_or(TotalesDocumento{});
    LblSubtotal->setText(FormatoMoneda(sumas.Subtotal));
    LblDescuento->setText(FormatoMoneda(sumas.Descuento));
    LblTotal->setText(FormatoMoneda(sumas.Total));
    LblArticulos->setText(FormatoNumero(sumas.Articulos, modModulo::DecCant));
    LblPuntos->setText(FormatoNumero(sumas.Puntos, modModulo::DecCant));
}

void FrmVentasMostrador::Eliminar()
{
    const int fila = Grilla->currentIndex().row();
    if (fila >= 0 && fila < DataArticulos->Lineas()) {
        DataArticulos->BorrarFila(fila);
        // Once the last line is gone the sale goes back to having no number, and the next article
        // takes a new one.
        if (ConjuntoLineas(m_conexion).LiberarSiVacio(m_estado.FolioTabla()))
            m_estado.FolioTabla() = u"0"_s;
    }
    ActualizarDataArticulos();
}

void FrmVentasMostrador::Busqueda()
{
    modModulo::EstadoDialogo = modoBusqueda;
    modModulo::ValorDialogo = m_estado.venta.encabezado.nivelPrecio;
    RegistroVentanas::Abrir(u"FrmBuscaProducto"_s);
    if (modModulo::EstadoDialogo != 1)
        return;
    // The chosen code passes through the same limit, lookup and merge as a typed one.
    TxtProducto->setText(modModulo::ParametroDialogo1);
    TxtProducto->setFocus();
    CapturarProducto();
}
