#include "documents/CierreDocumento.h"

#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/ListasFactura.h"
#include "documents/ConjuntoLineas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoConsulta = 45;

} // namespace

QString ConjuntoInterrumpido(Conexion& conexion, const QString& tipo, const QString& equipo)
{
    ConjuntoDatos rs;
    if (!EjecutarConsulta(conexion, rs,
                          u"SELECT FolioTabla FROM documentoaux WHERE DocumentoTabla=? AND "
                          "ComputadoraTabla=? ORDER BY FolioTabla DESC LIMIT 1"_s,
                          {tipo, equipo}))
        return {};
    if (!rs.Abierto() || rs.Eof() || rs.Campo(0).isNull())
        return {};
    return rs.Campo(0).toString();
}

bool PuedeOfrecerRecuperacion(int ventanasPrograma, int documentosAbiertos, int estadoDialogo)
{
    return ventanasPrograma < 2 && documentosAbiertos < 2 && estadoDialogo != modoConsulta;
}

bool DescartarAlCerrar(Conexion& conexion, const QString& folioTabla, const QString& tipo,
                       const QString& tablaFolios, const QString& equipo)
{
    bool bien = true;
    if (!folioTabla.isEmpty() && folioTabla != u"0"_s)
        bien = ConjuntoLineas(conexion).Descartar(folioTabla);
    if (tipo == u"factura"_s && !tablaFolios.isEmpty()) {
        if (!EsListaFacturaDeEstacion(tablaFolios, equipo))
            return false;
        ConjuntoDatos rs;
        bien = EjecutarConsulta(conexion, rs, u"DROP TABLE IF EXISTS "_s + tablaFolios) && bien;
    }
    return bien;
}
