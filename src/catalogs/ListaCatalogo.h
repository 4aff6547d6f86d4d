#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariantList>

/// The statement of the catalogue's list, with its values in order.
struct ConsultaCatalogo
{
    QString sql;
    QVariantList valores;
    /// Not empty when `CamposProductos` holds something that is no column list; `sql` then
    /// lists the three fixed columns only.
    QString error;
};

/// The message shown when `CamposProductos` is not a column list.
extern const QString TextoCamposProductosInvalido;

/// The items of `CamposProductos` that the list may show: each "col" or "col AS alias" as
/// the document window accepts them, less those naming a cost when `costos` is false.
/// Nothing when the value is no such list; an empty value gives an empty list.
std::optional<QStringList> CamposCatalogo(const QString& campos, bool costos);

/// The list of the product catalogue: code, name and the stock column of `existencias`
/// (0 the first counter, 1 the second, any other value their sum), then the checked items
/// of `campos`, for the products of `categoria`, or of "Producto" and "Servicio" without
/// one, the highest code first.
ConsultaCatalogo ConsultaListaCatalogo(int existencias, const QString& campos, bool costos,
                                       const std::optional<QString>& categoria = std::nullopt);
