#include "shell/ComandosPrincipal.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolBar>

#include "core/Dialogos.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/salida/AbrirCajon.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/ElegirEmpresa.h"

using namespace Qt::StringLiterals;

namespace {

// The item each button of the command toolbar runs, by the button's key.
const QHash<QString, QString>& ElementosDeBotones()
{
    static const QHash<QString, QString> elementos{
        {u"Nuevo"_s, u"MnuNuevo"_s},
        {u"Eliminar"_s, u"MnuEliminar"_s},
        {u"Guardar"_s, u"MnuGuardar"_s},
        {u"GuardarImpr"_s, u"MnuGardarImpr"_s},
        {u"Cancelar"_s, u"MnuCancelar"_s},
        {u"Importar"_s, u"MnuImportar"_s},
        {u"Exportar"_s, u"MnuExportar"_s},
        {u"Buscar"_s, u"MnuBuscar"_s},
        {u"Productos"_s, u"MnuProductos"_s},
        {u"Clientes"_s, u"MnuClientes"_s},
        {u"Proveedores"_s, u"MnuProveedores"_s},
        {u"Ventas"_s, u"MnuVenta"_s},
        {u"Compras"_s, u"MnuCompra"_s},
        {u"Reportes"_s, u"MnuEjecutarReporte"_s},
        {u"CerrarSesion"_s, u"MnuCerrarSesion"_s},
    };
    return elementos;
}

QString& ParametroDialogo(int numero)
{
    switch (numero) {
    case 2: return modModulo::ParametroDialogo2;
    case 3: return modModulo::ParametroDialogo3;
    case 4: return modModulo::ParametroDialogo4;
    case 5: return modModulo::ParametroDialogo5;
    default: return modModulo::ParametroDialogo1;
    }
}

// The dashboard's ways of opening a catalogue or an invoice, which a later window would act on
// again (100 asks the stock adjustment for its search, and is asked for as such).
bool EsPreset(int estado)
{
    return estado >= 101 && estado <= 103;
}

// Nothing another window left in the dialog protocol reaches the window an item opens: it
// gets only what the item itself passes.
void LimpiarProtocolo()
{
    for (int numero = 1; numero <= 5; ++numero)
        ParametroDialogo(numero).clear();
    modModulo::ValorDialogo = 0;
    modModulo::ValorDialogo2 = 0;
    modModulo::ValorDialogo3 = 0;
    if (EsPreset(modModulo::EstadoDialogo))
        modModulo::EstadoDialogo = 0;
}

// The skip rule looks at these: a refused field swallows the next one.
bool SeOmite(Comando comando)
{
    return comando == Comando::Nuevo || comando == Comando::Guardar
        || comando == Comando::GuardarImpr;
}

} // namespace

ComandosPrincipal::ComandosPrincipal(MarcoPrincipal& marco,
                                     const QHash<QString, QAction*>& acciones,
                                     const QToolBar* botones, QObject* parent)
    : QObject(parent)
    , m_marco(marco)
    , m_acciones(acciones)
    , m_botones(botones)
{
    for (const ElementoMenu& elemento : MenusPrincipal()) {
        // Hidden items have no command.
        if (elemento.clase != ClaseMenu::Elemento || elemento.oculto)
            continue;
        QAction* accion = acciones.value(elemento.nombre);
        if (!accion)
            continue;
        m_elementos.insert(elemento.nombre, &elemento);
        connect(accion, &QAction::triggered, this, [this, &elemento] { Ejecutar(elemento); });
        if (!accion->shortcut().isEmpty())
            m_conAtajo.append(accion);
    }
    // Sees a key before the control with the focus and its own filters do.
    qApp->installEventFilter(this);
    for (QAction* boton : botones->actions())
        if (!boton->isSeparator())
            connect(boton, &QAction::triggered, this,
                    [this, clave = boton->data().toString()] { PulsarBoton(clave); });
}

void ComandosPrincipal::EjecutarElemento(const QString& nombre, int preset)
{
    if (const ElementoMenu* elemento = m_elementos.value(nombre))
        Ejecutar(*elemento, preset);
}

void ComandosPrincipal::PulsarBoton(const QString& clave)
{
    // "Modificar" and any key not in the table do nothing.
    const QString elemento = ElementosDeBotones().value(clave);
    if (!elemento.isEmpty())
        EjecutarElemento(elemento);
}

bool ComandosPrincipal::Habilitado(const ElementoMenu& elemento) const
{
    if (elemento.clase != ClaseMenu::Elemento || elemento.oculto
        || elemento.requiere == ComandoPosterior)
        return false;
    const bool ventana =
        !elemento.requiere.isEmpty() && RegistroVentanas::Registrada(elemento.requiere);
    if (!elemento.comando)
        return elemento.requiere.isEmpty() || ventana;
    if (m_apagados.contains(*elemento.comando))
        return false;
    const auto* hija = dynamic_cast<const ComandosVentana*>(m_marco.HijaActiva());
    return (hija && hija->Define(*elemento.comando)) || ventana;
}

void ComandosPrincipal::ActualizarHabilitados()
{
    for (const ElementoMenu& elemento : MenusPrincipal())
        if (elemento.clase == ClaseMenu::Elemento)
            if (QAction* accion = m_acciones.value(elemento.nombre))
                accion->setEnabled(Habilitado(elemento));
    for (QAction* boton : m_botones->actions()) {
        if (boton->isSeparator())
            continue;
        // "Modificar" runs no item: never enabled.
        const ElementoMenu* elemento =
            m_elementos.value(ElementosDeBotones().value(boton->data().toString()));
        boton->setEnabled(elemento && Habilitado(*elemento));
    }
}

void ComandosPrincipal::Apagar(Comando comando, bool apagado)
{
    if (apagado)
        m_apagados.insert(comando);
    else
        m_apagados.erase(comando);
}

void ComandosPrincipal::Ejecutar(const ElementoMenu& elemento, int preset)
{
    // An exception must not leave a slot: the command ends where it was raised.
    try {
        if (!elemento.permiso.isEmpty() && !Permitido(elemento.permiso))
            return;
        if (elemento.nombre == u"MnuCerrar"_s) {
            CerrarHija();
            return;
        }
        if (elemento.nombre == u"MnuAbrirCajon"_s) {
            AbrirCajonDelMenu();
            return;
        }
        if (elemento.nombre == u"MnuElegirEmpresa"_s) {
            MnuElegirEmpresa_Click();
            return;
        }
        if (!elemento.comando) {
            Abrir(elemento, preset);
            return;
        }
        if (elemento.apertura == Apertura::Ninguna) {
            EjecutarComando(*elemento.comando);
            return;
        }
        // A command with a window of its own: opened when no child carries the command out.
        if (Enviar(*elemento.comando))
            return;
        // The dashboard's mode stands for the item's own, so the dialog starts as it asked.
        if (preset == SinModo && modModulo::EstadoDialogo == ModoTablero)
            preset = ModoTablero;
        Abrir(elemento, preset);
    } catch (...) { }
}

void ComandosPrincipal::EjecutarComando(Comando comando)
{
    QWidget* hija = m_marco.HijaActiva();
    if (!hija)
        return;
    if (comando == Comando::GuardarImpr) {
        // The field being left runs its check now, before the skip rule looks.
        const auto* comandos = dynamic_cast<const ComandosVentana*>(hija);
        if (QWidget* dato = comandos ? comandos->ControlDato(1) : nullptr)
            dato->setFocus(Qt::OtherFocusReason);
        hija = m_marco.HijaActiva();
        if (!hija)
            return;
    }
    if (SeOmite(comando) && modModulo::OmitirComando) {
        modModulo::OmitirComando = false;
        return;
    }
    Enviar(comando);
}

bool ComandosPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    // A key press arrives only when the control with the focus kept the key from the menus'
    // shortcuts; a key no control keeps has run its item already.
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(objeto);
    // It reaches the focused control and then, when ignored, its parents: take it once.
    if (control != QApplication::focusWidget())
        return false;
    // Only inside a child window: a dialog over the main window keeps its keys.
    QWidget* hija = m_marco.HijaActiva();
    if (!hija || (control != hija && !hija->isAncestorOf(control)))
        return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    const QKeySequence secuencia(
        QKeyCombination(tecla->modifiers() & ~Qt::KeypadModifier, Qt::Key(tecla->key())));
    for (QAction* accion : std::as_const(m_conAtajo))
        if (accion->isEnabled() && accion->isVisible() && accion->shortcut() == secuencia) {
            accion->trigger();
            return true;
        }
    return false;
}

bool ComandosPrincipal::Enviar(Comando comando)
{
    auto* comandos = dynamic_cast<ComandosVentana*>(m_marco.HijaActiva());
    if (!comandos)
        return false;
    try {
        return comandos->EjecutarComando(comando);
    } catch (...) {
        return false;
    }
}

bool ComandosPrincipal::Permitido(const QString& columna) const
{
    // The column and the user's flag come from the permission table, never from a caller.
    const QList<ColumnaPermiso>& tabla = clsPermisosUsuario::TablaPermisos();
    const auto permiso = std::find_if(tabla.begin(), tabla.end(),
                                      [&columna](const auto& c) { return c.nombre == columna; });
    if (permiso == tabla.end())
        return false;
    const quint8 bandera =
        modModulo::UsuarioActual ? permiso->Valor(*modModulo::UsuarioActual) : quint8(0);
    // The gate leaves the authorising user's answer in the dialog state; the window to open
    // takes the state its caller left.
    const int estado = modModulo::EstadoDialogo;
    const QString parametro1 = modModulo::ParametroDialogo1;
    if (VerificarPermiso(bandera, permiso->nombre) != 1)
        return false;
    modModulo::EstadoDialogo = estado;
    modModulo::ParametroDialogo1 = parametro1;
    return true;
}

void ComandosPrincipal::Abrir(const ElementoMenu& elemento, int preset)
{
    LimpiarProtocolo();
    if (preset != SinModo)
        modModulo::EstadoDialogo = preset;
    else if (elemento.modo != SinModo)
        modModulo::EstadoDialogo = elemento.modo;
    for (const ParametroMenu& parametro : elemento.parametros)
        ParametroDialogo(parametro.numero) = parametro.valor;
    switch (elemento.apertura) {
    case Apertura::Ninguna: break;
    case Apertura::Ventana: RegistroVentanas::Abrir(elemento.requiere); break;
    case Apertura::Compartida: AbrirCompartida(elemento.requiere); break;
    case Apertura::Documento: AbrirDocumento(); break;
    case Apertura::Consulta: BuscarDocumento(); break;
    case Apertura::Mostrador:
        if (RegistroVentanas::Registrada(elemento.requiere)) {
            ++modModulo::DocumentosAbiertos;
            RegistroVentanas::Abrir(elemento.requiere);
        }
        break;
    }
    // A preset acts once: a window activated later must not find it again.
    if (preset != SinModo && modModulo::EstadoDialogo == preset)
        modModulo::EstadoDialogo = 0;
}

void ComandosPrincipal::AbrirCompartida(const QString& nombre)
{
    QPointer<QWidget>& compartida = m_compartidas[nombre];
    if (compartida && m_marco.Hijas().contains(compartida.data())) {
        m_marco.ActivarHija(compartida);
        return;
    }
    // The child the window's opener added is the shared one from now on.
    const QList<QWidget*> antes = m_marco.Hijas();
    if (!RegistroVentanas::Abrir(nombre))
        return;
    for (QWidget* hija : m_marco.Hijas())
        if (!antes.contains(hija)) {
            compartida = hija;
            break;
        }
}

void ComandosPrincipal::AbrirCajonDelMenu()
{
    // The sale kicks the drawer silently; asked for by hand, the user learns why it stays shut.
    const QString motivo = MotivoSinCajon();
    if (!motivo.isEmpty()) {
        MsgBox(motivo, Botones::Aceptar, Icono::Informacion);
        return;
    }
    if (!AbrirCajon())
        MsgBox(u"No se pudo enviar la orden de apertura al cajón."_s, Botones::Aceptar,
               Icono::Advertencia);
}

void ComandosPrincipal::CerrarHija()
{
    QWidget* hija = m_marco.HijaActiva();
    if (!hija)
        return;
    // Through the frame, so the child's own closing handler decides.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(hija->parentWidget()))
        marco->close();
    else
        hija->close();
}
