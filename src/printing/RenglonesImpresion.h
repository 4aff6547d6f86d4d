#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class Conexion;

/// The fourteen columns of an `impresion` row that the row editor writes, in that order.
struct DatosRenglon
{
    QString Formulario;
    int Forma = -1;
    QString Sector;
    QString Tipo;
    int Activado = 0;
    QString Campo;
    QString Alineacion;
    double Tamano = 0;
    int Remarcado = 0;
    double Columna = 0;
    double Fila = 0;
    double Ancho = 0;
    double Alto = 0;
    QString Comentarios;
};

/// Single print-format rows as the designer and its row editor read and write them, through
/// the program's executor on `conexion` (so every change leaves its audit row).
class RenglonesImpresion
{
public:
    explicit RenglonesImpresion(Conexion& conexion);

    /// The written columns of row `no`, as stored (NULL where the row holds none); nothing
    /// when there is no such row or the read failed.
    std::optional<QVariantList> Leer(const QString& no);
    /// Updates row `no` or, with no `no`, adds a new row. False when the statement failed.
    bool Guardar(const DatosRenglon& datos, const std::optional<QString>& no);
    bool Eliminar(const QVariant& no);

    /// The distinct `Campo` of the rows of type `tipo` (compared exactly), ascending.
    QStringList CamposDeTipo(const QString& tipo);
    /// The same for the rows of sector `sector`.
    QStringList CamposDeSector(const QString& sector);

private:
    QStringList Campos(const QString& columna, const QString& valor);

    Conexion& m_conexion;
};
