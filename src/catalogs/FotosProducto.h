#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "core/db/ConjuntoDatos.h"

class Conexion;

/// The stored picture of a product in `fotoproducto`: the bytes of one JPEG file in
/// `Imagen1`, one row per product.
class FotosProducto
{
public:
    explicit FotosProducto(Conexion& conexion);

    /// The stored bytes of `codigo`; empty when it has none; nothing when the read failed.
    std::optional<QByteArray> Leer(const QString& codigo);
    /// Makes `bytes` the only picture of `codigo` (none when empty): deletes its rows, then
    /// inserts. Meant inside the caller's unit of work, so a failed insert keeps the old row.
    bool Reemplazar(const QString& codigo, const QByteArray& bytes);

private:
    Conexion& m_conexion;
    ConjuntoDatos m_rs;
};
