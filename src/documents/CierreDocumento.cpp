/*
 * Deals with the working sets a document window leaves in `documentoaux`, when a window opens and
 * when it closes. On opening, `OfrecerRecuperacion` looks up the newest set of the type and
 * station, checks that no other window could own it, and asks the user in a loop until a set is
 * adopted, the offer is declined or nothing is left. On closing, `DescartarAlCerrar` deletes the
 * set and, for invoices, drops the station's list table. The print settings are stored separately,
 * by document type.
 */
#include "documents/CierreDocumento.h"

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/db/Conexion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/folios/ListasFactura.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ConjuntoLineas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoConsulta = 45;

const QString tituloRecuperacion = u"Aviso de Recuperación"_s;
const QString textoRecuperacion =
    u"Korvatel encontró un documento ''auto recuperado'', ¿Deseas cargarlo?\r\n"
    "Presiona Cancelar si deseas eliminar el documento ''auto recuperado''"_s;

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
    // Both counts include the window that asks, so 1 and 1 still allow the offer, while a second
    // program window or document refuses it.
    return ventanasPrograma < 2 && documentosAbiertos < 2 && estadoDialogo != modoConsulta;
}

QString OfrecerRecuperacion(Conexion& conexion, const QString& tipo, int estadoDialogo)
{
    const QString equipo = modModulo::NombreEquipo();
    for (;;) {
        // Asked again in each round: with sets 12 and 9 left behind, Cancel on 12 deletes it and
        // the next round finds 9.
        const QString conjunto = ConjuntoInterrumpido(conexion, tipo, equipo);
        if (conjunto.isEmpty())
            return u"0"_s;
        // Zeroed before the count and read right after it, so each round decides on fresh figures
        // and not on those of an earlier count.
        modModulo::VentanasPrograma = 0;
        modModulo::ContarVentanas();
        if (!PuedeOfrecerRecuperacion(modModulo::VentanasPrograma, modModulo::DocumentosAbiertos,
                                      estadoDialogo))
            return u"0"_s;
        const Respuesta respuesta =
            MsgBox(textoRecuperacion, Botones::SiNoCancelar, Icono::Ninguno, tituloRecuperacion);
        if (respuesta == Respuesta::Si)
            return conjunto;
        if (respuesta != Respuesta::Cancelar)
            return u"0"_s;
        // A set that could not be deleted would be offered again and again.
        if (!ConjuntoLineas(conexion).Descartar(conjunto))
            return u"0"_s;
    }
}

bool DescartarAlCerrar(Conexion& conexion, const QString& folioTabla, const QString& tipo,
                       const QString& tablaFolios, const QString& equipo)
{
    bool bien = true;
    if (!folioTabla.isEmpty() && folioTabla != u"0"_s)
        bien = ConjuntoLineas(conexion).Descartar(folioTabla);
    // The drop stands before `&& bien` so that it is still tried when deleting the set failed; the
    // other order would skip it and leave the table behind.
    if (tipo == u"factura"_s && !tablaFolios.isEmpty())
        bien = SoltarListaFactura(conexion, tablaFolios, equipo) && bien;
    return bien;
}

bool SoltarListaFactura(Conexion& conexion, const QString& tabla, const QString& equipo)
{
    // A table name cannot be bound as a parameter, so this check must come before the name is
    // joined to the DROP.
    if (!EsListaFacturaDeEstacion(tabla, equipo))
        return false;
    ConjuntoDatos rs;
    return EjecutarConsulta(conexion, rs, u"DROP TABLE IF EXISTS "_s + tabla);
}

void GuardarImpresionDelTipo(const QString& tipo)
{
    BarrasImpresion* barras = Servicio<BarrasImpresion>::Actual();
    if (!barras)
        return;
    Registro registro;
    registro.SaveSetting(tipo, u"Impresora"_s, barras->Impresora());
    registro.SaveSetting(tipo, u"Copias"_s, barras->Copias());
    // Styles other than 1 and 2 are stored as "3", so a value of 0 is saved as "3" too.
    const int estilo = barras->Estilo();
    registro.SaveSetting(tipo, u"Impresion"_s,
                         estilo == 1       ? u"1"_s
                             : estilo == 2 ? u"2"_s
                                           : u"3"_s);
}
