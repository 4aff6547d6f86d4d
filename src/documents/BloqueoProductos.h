#pragma once

#include <optional>

#include <QString>
#include <QVariantList>

class Conexion;

/// Locks, in key order, the products a unit of work is about to move: the codes `lineas`
/// selects (a query of one column, its values in `valores`) and the elements they group.
/// Every unit that writes a document locks its products here, before the party and the
/// numbers, so two stations moving the same products wait for each other instead of
/// deadlocking. Gives whether any of them groups elements (their stock moves too), nothing on
/// failure.
std::optional<bool> BloquearProductos(Conexion& conexion, const QString& lineas,
                                      const QVariantList& valores);
