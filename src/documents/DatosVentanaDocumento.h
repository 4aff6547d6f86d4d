#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

class Conexion;

/// One warehouse as the warehouse box lists it.
struct AlmacenDocumento
{
    QString nombre; // `Valor` of its `dato` row
    QString numero; // `Dato` from its eighth character on
};

/// Folio and control number of a saved document.
struct FolioYControl
{
    QString folio;
    QString control;
};

/// What the document window reads from the company database to set itself up.
class DatosVentanaDocumento
{
public:
    explicit DatosVentanaDocumento(Conexion& conexion);

    /// The next folio of each series of type `tipo` in header table `tabla`, newest series
    /// first; the single item "1" when the type has no document; nothing when a statement
    /// failed or `tabla` is none of the three header tables.
    std::optional<QStringList> ListarSeriesFolio(const QString& tipo, const QString& tabla);

    /// Folio and control number of document `noDocumento` of `tabla`; nothing when there is
    /// no such row or `tabla` is none of the header tables.
    std::optional<FolioYControl> LeerFolioYControl(const QString& tabla,
                                                   const QString& noDocumento);

    /// Whether working set `folioTabla` holds a line in `documentoaux` ("0" is no set, so
    /// none); nothing when the question failed.
    std::optional<bool> ConjuntoConLineas(const QString& folioTabla);

    /// The line limit of type `tipo` printed in style `forma`; nothing without its row.
    std::optional<int> LimiteLineas(const QString& tipo, int forma);

    /// The warehouses, in the order of their keys.
    QList<AlmacenDocumento> Almacenes();
    /// Each currency of the saved documents once.
    QStringList Monedas();

private:
    Conexion& m_conexion;
};
