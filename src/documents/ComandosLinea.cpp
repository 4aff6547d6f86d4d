/*
 * Hands the current line and document over to other windows and to a separate program. The two
 * capture functions check the type and the description, fill the shared dialog parameters of
 * `modModulo` and then open the dialog by name. `EnlacePresentador` works through the registry
 * instead: `Publicar` writes the set, the price level and a mark, `Iniciar` starts the program,
 * and `Atender` consumes the mark.
 */
#include "documents/ComandosLinea.h"

#include <QProcess>

#include "core/CarpetaPrograma.h"
#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ValoresProducto.h"

using namespace Qt::StringLiterals;

namespace {

const QString aplicacionPresentador = u"Korvatel2011"_s;
const QString seccionPresentador = u"Configuracion"_s;

bool Admite(const DocumentoCaptura& documento, const LineaCaptura& linea)
{
    return AdmiteCapturas(documento.tipo) && !linea.descripcion.isEmpty();
}

} // namespace

bool AdmiteCapturas(const QString& tipo)
{
    return tipo == u"compra"_s || tipo == u"venta"_s || tipo == u"factura"_s;
}

bool AbrirCapturaSeries(const DocumentoCaptura& documento, const LineaCaptura& linea)
{
    if (!Admite(documento, linea))
        return false;
    // The parameters are globals, so they must be set before the dialog opens, and only once the
    // line is accepted: a refused call leaves them untouched.
    modModulo::ParametroDialogo1 = linea.codigo;
    modModulo::ParametroDialogo2 = documento.folioTabla;
    modModulo::ParametroDialogo3 = linea.descripcion;
    modModulo::ParametroDialogo4 = documento.folio;
    modModulo::ParametroDialogo5 = documento.tipo;
    modModulo::ValorDialogo = linea.cantidad;
    return RegistroVentanas::Abrir(VentanaSeries);
}

bool AbrirCapturaPedimentos(const DocumentoCaptura& documento, const LineaCaptura& linea)
{
    if (!Admite(documento, linea))
        return false;
    modModulo::ParametroDialogo1 = u"documentoaux"_s;
    modModulo::ParametroDialogo3 = documento.folioTabla;
    modModulo::ParametroDialogo4 = documento.folio;
    return RegistroVentanas::Abrir(VentanaPedimentos);
}

void EnlacePresentador::Publicar(const QString& folioTabla, int indicePrecio)
{
    Registro registro(aplicacionPresentador);
    registro.SaveSetting(seccionPresentador, u"TablaDocumento"_s, folioTabla);
    // No level chosen: the level new lines take then.
    registro.SaveSetting(seccionPresentador, u"PrecioProducto"_s,
                         u"P"_s + QString::number(NivelPrecio(indicePrecio)));
    // Written last, so whoever sees the mark at "1" finds the set and the price level already in
    // place.
    registro.SaveSetting(seccionPresentador, u"Activo"_s, u"1"_s);
}

bool EnlacePresentador::Iniciar()
{
    // The program gets no arguments; the set and the price level reach it only through the
    // registry.
    const QString programa = RutaPrograma(u"Presentador"_s);
    return QProcess::startDetached(programa, {}, CarpetaPrograma());
}

bool EnlacePresentador::Atender()
{
    Registro registro(aplicacionPresentador);
    if (registro.GetSetting(seccionPresentador, u"Activo"_s, u"0"_s) != u"1"_s)
        return false;
    // Clearing the mark makes a second call return false until it is set to "1" again. A missing
    // key reads as "0".
    registro.SaveSetting(seccionPresentador, u"Activo"_s, u"0"_s);
    return true;
}
