#include "documents/cluster/Cluster.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace Qt::StringLiterals;

namespace Cluster {

QString Carpeta()
{
    return qEnvironmentVariable("KORVATEL_CLUSTER_PRUEBAS",
                                QString::fromUtf8(KORVATEL_CLUSTER_PRUEBAS));
}

namespace {

// Test databases are made on node 1, before any test asks where the test server is.
const bool enNodo1 = qputenv("KORVATEL_SERVIDOR_PRUEBAS", (Carpeta() + u"/nodo1"_s).toUtf8());

} // namespace

DatosServidor Nodo(int nodo)
{
    return BaseDePrueba::LeerServidor(Carpeta() + u"/nodo%1"_s.arg(nodo));
}

QString CadenaEn(int nodo, const QString& base)
{
    return BaseDePrueba::CadenaPara(Nodo(nodo), base);
}

std::unique_ptr<Conexion> ConexionAlDia(int nodo, const QString& base)
{
    // A node applies another node's writes a moment later, a new database included: a read
    // that waits for them first, on no database, lets the open below find it.
    Conexion espera;
    if (!espera.Abrir(CadenaEn(nodo, QString()))
        || !espera.Ejecutar(u"SET SESSION wsrep_sync_wait=1"_s)
        || !espera.ConsultarEscalar(u"SELECT 1"_s).Leido()) {
        ADD_FAILURE() << "node " << nodo << ": " << espera.UltimoError().Mensaje;
        return nullptr;
    }
    auto conexion = std::make_unique<Conexion>();
    if (!conexion->Abrir(CadenaEn(nodo, base))
        || !conexion->Ejecutar(u"SET SESSION wsrep_sync_wait=1"_s)) {
        ADD_FAILURE() << "node " << nodo << ": " << conexion->UltimoError().Mensaje;
        return nullptr;
    }
    return conexion;
}

namespace {

bool Herramienta(const QString& accion, int nodo)
{
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    proceso.start(QString::fromUtf8(KORVATEL_FUENTE) + u"/tools/db-cluster"_s,
                  {accion, Carpeta(), QString::number(nodo)});
    if (!proceso.waitForFinished(240000) || proceso.exitStatus() != QProcess::NormalExit
        || proceso.exitCode() != 0) {
        ADD_FAILURE() << "tools/db-cluster " << accion << ' ' << nodo << ": "
                      << proceso.readAll().toStdString();
        return false;
    }
    return true;
}

} // namespace

bool DetenerNodo(int nodo)
{
    return Herramienta(u"stop"_s, nodo);
}

bool IniciarNodo(int nodo)
{
    return Herramienta(u"start"_s, nodo);
}

bool EsperarNodos(const QString& base)
{
    for (int nodo = 1; nodo <= nodos; ++nodo)
        if (!ConexionAlDia(nodo, base))
            return false;
    return true;
}

} // namespace Cluster
