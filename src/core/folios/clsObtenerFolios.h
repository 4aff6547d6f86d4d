#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/db/ConjuntoDatos.h"

class Conexion;

/// The next folio of a document type, a collection or a payment, and the next control number.
/// A number is taken inside the caller's unit of work and goes back with it when it rolls
/// back; called with no transaction open, an operation is a unit of work of its own and its
/// number is committed at once. Numbers of one kind wait for each other (each kind locks its
/// own row until the unit of work ends), numbers of different kinds never do. An empty result
/// is a failure: the caller's unit of work is doomed with it and must not save.
class clsObtenerFolios
{
public:
    explicit clsObtenerFolios(Conexion& conexion);

    // The numbers of the document being saved, kept here by the windows that use them.
    QString Asignado;
    QString Manual;
    QString Control;

    /// The next free folio of `pago`, after the highest one in text order.
    QString FolioDelPago();
    /// The next free folio of `cobro`, after that of the last collection.
    QString FolioDelCobro();
    /// The next control number, stored in `dato` before it is returned. Fails, with nothing
    /// changed and `Motivo` saying why, when it would not fit the documents' column.
    QString ControlDelDocumento();
    /// The next free folio of type `NombreDelDocumento` in the header table `Tabla`
    /// (`documento`, `documentoventa` or `documentocompra`; any other table fails).
    QString FolioDelDocumento(const QString& NombreDelDocumento, const QString& Tabla);

    /// Why the last operation failed, in Spanish for the user; empty after a success and
    /// when the database failed (the executor has dealt with that).
    QString Motivo() const { return m_motivo; }

private:
    struct Busqueda;

    enum class Paso
    {
        Fallo,
        Movido, // the number is in the session's LAST_INSERT_ID()
        Creado, // the row was made: the number is 1
    };

    QString Numerar(const std::function<QString()>& trabajo);
    Paso MoverControl();
    QString LeerControl(Paso paso);
    QString BuscarFolio(const Busqueda& busqueda);
    bool BloquearClase(const QString& clase);

    /// The rows the statement changed; nothing when it failed.
    std::optional<qint64> Correr(const QString& sql, const QVariantList& valores = {});
    /// The first column of the first row: a null QVariant when there is no row, nothing when
    /// the statement failed.
    std::optional<QVariant> Leer(const QString& sql, const QVariantList& valores = {});

    Conexion& m_conexion;
    ConjuntoDatos m_rs;
    QString m_motivo;
};

/// Whether `tabla` is one of the three document header tables (`documento`, `documentoventa`,
/// `documentocompra`): the only table names a statement may be built with.
bool EsTablaEncabezado(const QString& tabla);
