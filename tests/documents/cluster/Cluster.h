#pragma once

#include <memory>

#include <QString>

#include "core/db/Conexion.h"
#include "support/BaseDePrueba.h"

/// The test cluster of tools/db-cluster, in the build's cluster-pruebas folder (or the one
/// KORVATEL_CLUSTER_PRUEBAS names); node 1 is the test server BaseDePrueba creates
/// databases on.
namespace Cluster {

constexpr int nodos = 3;

QString Carpeta();
/// How to reach node `nodo` (1-3).
DatosServidor Nodo(int nodo);
/// A connection string for `base` on node `nodo`.
QString CadenaEn(int nodo, const QString& base);
/// A connection to `base` on node `nodo` whose reads first wait until the node has applied
/// every write the cluster committed before them, so that nodes can be compared.
std::unique_ptr<Conexion> ConexionAlDia(int nodo, const QString& base);

/// Waits until every node has applied what was written before the call, so stations opened
/// on any node find `base` whole.
bool EsperarNodos(const QString& base);

/// Stops node `nodo` or starts it again (it rejoins the others), through tools/db-cluster.
bool DetenerNodo(int nodo);
bool IniciarNodo(int nodo);

} // namespace Cluster
