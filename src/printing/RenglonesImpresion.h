#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "core/impresion/LectorImpresion.h"

class Conexion;

/// Single print-format rows as the designer and its row editor read and write them, through
/// the program's executor on `conexion` (so every change leaves its audit row).
class RenglonesImpresion
{
public:
    explicit RenglonesImpresion(Conexion& conexion);

    /// The written columns of row `no`, as stored (NULL where the row holds none); nothing
    /// when there is no such row or the read failed.
    std::optional<QVariantList> Leer(const QString& no);
    /// Updates row `no` or, with no `no`, adds a new row, with every column of `datos` but its
    /// `No`. False when the statement failed.
    bool Guardar(const FilaImpresion& datos, const std::optional<QString>& no);
    bool Eliminar(const QVariant& no);

    /// The distinct `Campo` of the rows of type `tipo` (compared exactly), ascending.
    QStringList CamposDeTipo(const QString& tipo);
    /// The same for the rows of sector `sector`.
    QStringList CamposDeSector(const QString& sector);

private:
    QStringList Campos(const QString& columna, const QString& valor);

    Conexion& m_conexion;
};
