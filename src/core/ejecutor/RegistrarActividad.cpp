#include "core/ejecutor/RegistrarActividad.h"

#include <QDateTime>

#include "core/db/Conexion.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/ejecutor/TextoSentencia.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList omitirEliminar{u"documentod"_s, u"pedimento"_s, u"doc_"_s, u"ped_"_s, u"ser_"_s};
// `numeracion` joins them: its rows only serialise numbering, like the counters in `dato`.
const QStringList omitirModificar{u"documentod"_s, u"pedimento"_s, u"serie"_s,     u"agrupacion"_s,
                                  u"dato"_s,       u"Caja"_s,      u"caja"_s,      u"doc_"_s,
                                  u"ped_"_s,       u"ser_"_s,      u"numeracion"_s};

constexpr qsizetype largoNombre = 10;
constexpr qsizetype largoTramo = 40;
constexpr qsizetype largoCondicion = 100;

QString NombreTabla(const QString& sql, qsizetype inicio)
{
    const QString tramo = sql.mid(inicio, largoTramo);
    const qsizetype blanco = tramo.indexOf(u' ');
    return (blanco < 0 ? tramo : tramo.left(blanco)).left(largoNombre);
}

// "YYYY/MM/DD HH:mm:ss" of now; formatted once a second, as audit rows come in bursts.
QString FechaAhora()
{
    static qint64 segundo = -1;
    static QString texto;
    const QDateTime ahora = QDateTime::currentDateTime();
    const qint64 este = ahora.toSecsSinceEpoch();
    if (este != segundo) {
        segundo = este;
        texto = ahora.toString(u"yyyy/MM/dd HH:mm:ss"_s);
    }
    return texto;
}

bool Omitida(const QString& tabla, const QStringList& lista)
{
    for (const QString& entrada : lista)
        if (tabla.contains(entrada, Qt::CaseSensitive))
            return true;
    return false;
}

} // namespace

std::optional<Actividad> ActividadDe(const QString& sql, const QString& sqlConValores)
{
    Actividad actividad;
    QString verbo;
    if (sql.contains(u"DELETE"_s, Qt::CaseSensitive)) {
        verbo = u"DELETE"_s;
        actividad.Actividad = u"Eliminar"_s;
        // The word after the first "FROM ": five characters on from its start.
        const qsizetype from = sql.indexOf(u"FROM"_s, 0, Qt::CaseSensitive);
        actividad.Documento = NombreTabla(sql, from < 0 ? 4 : from + 5);
        if (Omitida(actividad.Documento, omitirEliminar))
            return std::nullopt;
        actividad.Observaciones = QString(sqlConValores).replace(verbo, u"BORRAR"_s);
    } else if (sql.contains(u"UPDATE"_s, Qt::CaseSensitive)) {
        verbo = u"UPDATE"_s;
        actividad.Actividad = u"Modificar"_s;
        // The word after a leading "UPDATE ".
        actividad.Documento = NombreTabla(sql, 7);
        if (Omitida(actividad.Documento, omitirModificar))
            return std::nullopt;
        actividad.Observaciones = QString(sqlConValores).replace(verbo, u"ACTUALIZAR"_s);
    } else {
        return std::nullopt;
    }
    const qsizetype where = sqlConValores.indexOf(u"WHERE"_s, 0, Qt::CaseSensitive);
    if (where >= 0)
        actividad.Relacion_documento =
            sqlConValores.mid(where, largoCondicion).remove(u"WHERE "_s, Qt::CaseSensitive);
    return actividad;
}

void RegistrarActividad(Conexion& conexion, const QString& sql, const QVariantList& valores)
{
    if (!modModulo::UsuarioActual)
        return;
    // Most statements are neither: spare them writing their values into the text.
    if (!sql.contains(u"DELETE"_s, Qt::CaseSensitive)
        && !sql.contains(u"UPDATE"_s, Qt::CaseSensitive))
        return;
    const std::optional<Actividad> actividad = ActividadDe(sql, TextoConValores(sql, valores));
    if (!actividad)
        return;
    const QString insercion = u"INSERT INTO registroactividad (Documento, Actividad, Fecha, "
                              "Usuario, Observaciones, Relacion_documento) VALUES "_s;
    const QString tupla = u"(?, ?, ?, ?, ?, ?)"_s;
    const QVariantList fila{actividad->Documento,
                            actividad->Actividad,
                            FechaAhora(),
                            modModulo::UsuarioActual->Usuario,
                            actividad->Observaciones,
                            actividad->Relacion_documento};
    // In a unit of work the row goes with the others just before the commit: nothing runs in
    // between, so the statement's warnings stay its own.
    if (conexion.EnTransaccion()) {
        conexion.InsertarAlConfirmar(insercion, tupla, fila);
        return;
    }
    // The insertion clears the statement's warnings on the server: a save that checks them
    // gets the statement's own.
    const QList<ErrorBd> avisos = conexion.Avisos();
    ConjuntoDatos registro;
    EjecutarConsulta(conexion, registro, insercion + tupla, fila);
    conexion.ConservarAvisos(avisos);
}
