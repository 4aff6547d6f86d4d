#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Conexion;

/// The texts of the refusals of product entry, as the user reads them.
QString TextoLimiteLineas(int maximo);
extern const QString TextoProductoAgregado;
extern const QString TextoCodigoNoExiste;
/// The title of every refusal box of product entry.
extern const QString TituloAviso;

/// What a line takes from the window when a product enters it.
struct OpcionesEntrada
{
    int IndicePrecio = 0; // index of the price-level selector; 0 or none: level 5
    int OptDesglose = 0;  // tax mode; 1 brings level prices to their amount before taxes
    QString TipoDocumento;
    QString Equipo; // the station name
    /// The counter sale's lines: the quantity as entered, the level price as it stands (the
    /// price breaks set it later) and the product's points per unit.
    double Cantidad = 1;
    bool PrecioSinRedondeo = false;
    bool ConPuntos = false;
};

/// A pick-list statement: built from the typed text, never splicing it.
struct ConsultaLista
{
    QString sql;
    QVariantList valores;
    /// Not empty when `CamposFiltroDocumentos` holds something that is no column list; then
    /// `sql` is empty and the list shows nothing.
    QString error;
};

/// The twelve hidden columns every pick list starts with.
QStringList ColumnasFijasLista();
/// The items of `CamposFiltroDocumentos` ("Col" or "Col AS Alias", comma-separated; empty
/// items skipped); nothing when an item is anything else or a name is no identifier.
std::optional<QStringList> ColumnasFiltro(const QString& valor);
/// The pick list for the text of the current cell `texto`: every product whose name holds
/// each word, or whose code or barcode holds the whole text, by name; for an empty text the
/// `filas` most recently modified. `campos` is the value of `CamposFiltroDocumentos`.
/// With `descripcionAvanzada` (the counter sale) `DescripcionAvanzada` holding the whole text
/// also lists a product.
ConsultaLista ConsultaListaProductos(const QString& texto, const QString& campos, int filas,
                                     bool descripcionAvanzada = false);
/// The same columns for the products whose code or barcode is `texto`, by code descending.
ConsultaLista ConsultaCodigoExacto(const QString& texto, const QString& campos);

/// Writes products into working sets of `documentoaux`: lines inserted, refilled or merged,
/// each statement taking the product's values on the server.
class EntradaProductos
{
public:
    explicit EntradaProductos(Conexion& conexion);

    /// The product code of the product whose code, else whose barcode, is `texto`: empty when
    /// there is none, nothing when the query failed.
    std::optional<QString> BuscarCodigo(const QString& texto);
    /// Lines of set `folioTabla` whose `Codigo` is `texto` or `codigo`; nothing on failure.
    std::optional<int> ContarEnConjunto(const QString& folioTabla, const QString& texto,
                                        const QString& codigo);

    /// One line of product `codigo` in set `folioTabla`, of `opciones.Cantidad`; gives its
    /// `Numero`, or 0 when nothing was inserted.
    qint64 InsertarLinea(const OpcionesEntrada& opciones, const QString& codigo,
                         const QString& folioTabla);
    /// Line `numero` takes product `codigo`: quantity, delivery date and set kept, its applied
    /// counters back to 0. False when no line was written.
    bool CambiarProductoLinea(const OpcionesEntrada& opciones, qint64 numero,
                              const QString& codigo);

    /// A row posted as the grid posts a typed one: `Codigo` and the set number, every other
    /// column at its default. Gives its `Numero`, 0 on failure.
    qint64 PostearFila(const QString& folioTabla, const QString& codigo);
    /// The posted or existing line `numero` filled from product `codigo` at its level price;
    /// `Actualizados` goes back to 0 when the name differs from the line's description.
    bool LlenarLinea(const OpcionesEntrada& opciones, qint64 numero, const QString& codigo);
    /// Adds `cantidad` to the quantity of the first line of set `folioTabla` holding `codigo`
    /// other than `excepto` (0: none excepted), the sum at `DecCant`. False when no line took it.
    bool Acumular(const QString& folioTabla, const QString& codigo, qint64 excepto = 0,
                  double cantidad = 1);

    /// `Imagen1` of product `codigo`; empty when there is none or it is null; nothing on failure.
    std::optional<QByteArray> Imagen(const QString& codigo);

private:
    Conexion& m_conexion;
};
