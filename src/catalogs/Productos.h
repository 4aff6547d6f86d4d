#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QVariant>

#include "core/db/AnchosColumnas.h"
#include "core/db/ConjuntoDatos.h"
#include "core/db/EjecutarEnTransaccion.h"

class Conexion;

/// The columns of `producto` in table order; other subsystems copy whole rows of this shape
/// and a new product is inserted by position.
inline constexpr int NumeroColumnasProducto = 44;
const std::array<QString, NumeroColumnasProducto>& ColumnasProducto();

/// One row of `producto`, a value per column in table order. A new one holds what a cleared
/// catalogue window shows: empty texts, 0, and 1 for the quantities, "No" for the offer and
/// "Producto" for the category.
class DatosProducto
{
public:
    DatosProducto();

    /// The value of the column named `columna` (an unknown name is a fault of the caller).
    QVariant Valor(QStringView columna) const;
    void Poner(QStringView columna, const QVariant& valor);

    const std::array<QVariant, NumeroColumnasProducto>& Valores() const { return m_valores; }
    QVariant& operator[](int posicion) { return m_valores[posicion]; }

    /// The position of `columna`, -1 when `producto` has no such column.
    static int Posicion(QStringView columna);

private:
    std::array<QVariant, NumeroColumnasProducto> m_valores;
};

/// What the check before a new code or barcode is stored found.
enum class UsoCodigo
{
    Libre,
    Codigo, // a product has that code: "El Código ya existe, elige otro"
    Barras, // a product has that barcode: "El Código de barras ya existe, elige otro"
    Fallida,
};

/// The statements of the product windows on `producto` and its companion rows in `almacen`
/// and `fotoproducto`. Every text a write stores is first checked against its column: one that
/// does not fit is refused, nothing written. Every write is a unit of work, or joins the one the caller has open,
/// and says how it ended: a duplicate key (`error.EsLlaveDuplicada()`) and a commit whose
/// outcome is unknown (`Desconocida()`) are told apart from other failures.
class Productos
{
public:
    explicit Productos(Conexion& conexion);

    /// The product whose code is `codigo`; nothing when none has it or the query failed.
    std::optional<DatosProducto> Cargar(const QString& codigo);

    /// Inserts `datos` as a new product with its 44 values by position: price 1 is also the
    /// last and the average cost, both dates are today, `Verifiador_producto` is empty and
    /// the grouping flag 0. A code in use fails as a duplicate key.
    ResultadoTransaccion Insertar(const DatosProducto& datos);

    /// Writes the columns the catalogue's detail view shows back into the product `codigo`;
    /// the code itself moves with `Renombrar`, and the two stock counters, the last cost, the
    /// modification date and the grouping flag stay as stored.
    ResultadoTransaccion EscribirDetalle(const QString& codigo, const DatosProducto& datos);

    /// Whether a product has the code `codigo` or the barcode `barras` (an empty barcode
    /// counts as in use when another product has none); the first row found decides.
    UsoCodigo EnUso(const QString& codigo, const QString& barras);

    /// Whether a product has the code `codigo`; nothing when the query failed.
    std::optional<bool> Existe(const QString& codigo);
    /// Inside a unit of work: whether product `codigo` is still there, its row then held until
    /// the commit so no other station deletes or renames it meanwhile; nothing when the query
    /// failed.
    std::optional<bool> Retener(const QString& codigo);

    /// Whether a product other than `codigo` has the barcode `barras`; nothing when the query
    /// failed.
    std::optional<bool> BarrasDeOtro(const QString& barras, const QString& codigo);

    /// The stock row of a new product: only its code, every warehouse at 0.
    ResultadoTransaccion InsertarAlmacen(const QString& codigo);

    /// Gives the product, its stock row and its picture row the code `nuevo`, all or nothing.
    /// A code in use fails as a duplicate key and leaves the three as they were.
    ResultadoTransaccion Renombrar(const QString& anterior, const QString& nuevo);

    /// Deletes the product and its stock row, all or nothing. Its pictures stay.
    ResultadoTransaccion Eliminar(const QString& codigo);

    /// Stamps today as the date of the product's last change.
    ResultadoTransaccion MarcarModificado(const QString& codigo);

    /// The column whose value the last write refused before anything was sent
    /// (`error.EsValorRechazado()`, the message naming the field and its limit); empty when
    /// none was.
    const QString& ColumnaRechazada() const { return m_rechazado; }

private:
    /// The refusal of the first of `textos` its column cannot hold; nothing when all fit.
    std::optional<ResultadoTransaccion> Rechazar(const QList<TextoDeCampo>& textos);
    bool Ejecutar(const QString& sql, const QVariantList& valores);
    /// Whether `sql` on `codigo` gives a row; nothing when it failed.
    std::optional<bool> Encontrar(const QString& sql, const QString& codigo);

    Conexion& m_conexion;
    ConjuntoDatos m_rs;
    QString m_rechazado;
};
