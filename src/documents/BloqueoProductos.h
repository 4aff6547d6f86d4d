#pragma once

#include <optional>

#include <QString>
#include <QVariantList>

class Conexion;

/// The products a unit of work locked. Its stock statements name them: over a small
/// catalogue a joined UPDATE would rather scan the products, and would wait for every product
/// another station holds (and deadlock with it).
struct ProductosBloqueados
{
    /// Whether any of them groups elements (their stock moves too).
    bool agrupan = false;
    QVariantList codigos;

    /// "`columna` IN (?,…)" over the codes, to be bound with `codigos`; false when none.
    QString Entre(const QString& columna) const;
};

/// Locks, in key order, the products a unit of work is about to move: the codes `lineas`
/// selects (a query of one column, its values in `valores`) and the elements they group.
/// Every unit that writes a document locks its products here, before the party and the
/// numbers, so two stations moving the same products wait for each other instead of
/// deadlocking. Nothing on failure.
std::optional<ProductosBloqueados> BloquearProductos(Conexion& conexion, const QString& lineas,
                                                     const QVariantList& valores);
