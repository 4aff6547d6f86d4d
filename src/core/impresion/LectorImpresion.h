#pragma once

#include <optional>

#include <QList>
#include <QString>

class Conexion;

/// One row of `impresion`, in its column order.
struct FilaImpresion
{
    int No = 0;
    QString Formulario;
    int Forma = 0;
    QString Sector;
    QString Tipo;
    int Activado = 1;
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

/// The one reader of print-format rows. A format is its printout key (compared without regard
/// to case, as its collation does) and its format number; sectors, types and setting names
/// compare exactly, letter case included. Each reader gives nothing when its statement failed.
class LectorImpresion
{
public:
    explicit LectorImpresion(Conexion& conexion);

    /// The settings rows ("Configurar") whatever their `Activado`, in ascending `No`, so the
    /// row stored last is the one applied last on every server.
    std::optional<QList<FilaImpresion>> Configuracion(const QString& formulario, int forma);
    /// The drawing rows of `sector` with `Activado` 1, by `Fila`, then `Columna`.
    std::optional<QList<FilaImpresion>> Sector(const QString& formulario, int forma,
                                               const QString& sector);
    /// The "Pie" and "Pagare" rows with `Activado` 1 in one list, by `Fila`, then `Columna`.
    std::optional<QList<FilaImpresion>> PieConPagare(const QString& formulario, int forma);
    /// The first settings row named `campo`; nothing without one (or on failure).
    std::optional<FilaImpresion> Ajuste(const QString& formulario, int forma, const QString& campo);
    /// "NoArticulos": the `Columna` of its first row as a 16-bit integer (rounded, a half to
    /// the even one); nothing without the row or when the value does not fit.
    std::optional<qint16> NoArticulos(const QString& formulario, int forma);
    /// Every row of the format as the designer lists them: by `Sector`, `Activado`
    /// descending, `Fila`, `Columna`.
    std::optional<QList<FilaImpresion>> ListaDisenador(const QString& formulario, int forma);
    /// The statement of that list, every column in table order, for a grid that reads it on
    /// a connection of its own; it takes the printout key and the format number.
    static QString ConsultaDisenador();

private:
    static QString Consulta(const QString& condicion, const QString& orden);
    std::optional<QList<FilaImpresion>> Leer(const QString& condicion, const QString& orden,
                                             const QVariantList& valores);

    Conexion& m_conexion;
};
