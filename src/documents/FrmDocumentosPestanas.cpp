// The document window's tabs, options, grid font and rights.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "core/Dialogos.h"
#include "core/Registro.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"

using namespace Qt::StringLiterals;

namespace {

// Tab numbers as `EntrarPestana` takes them, one more than the zero-based index of `QTabBar`: 5 is
// the tab at index 4. That leaves 0 free to mean "no frame shown" in `m_marcoMostrado`.
constexpr int pestanaPermisos = 5;
constexpr int pestanaDocumento = 6;

const QString seccionDoc = u"DOC"_s;
const QString tituloFuente = u"Formato de Texto Para las Cuadriculas"_s;

// A right of 0, 1 or 2 as a check box shows it: unticked, ticked or greyed.
Qt::CheckState EstadoDe(quint8 valor)
{
    switch (valor) {
    case 0: return Qt::Unchecked;
    case 1: return Qt::Checked;
    default: return Qt::PartiallyChecked;
    }
}

// The right is named by a member pointer and read at each call, so a change of user counts at
// once. With no user it gives 0.
quint8 DerechoActual(quint8 clsPermisosUsuario::*derecho)
{
    return modModulo::UsuarioActual ? (*modModulo::UsuarioActual).*derecho : 0;
}

} // namespace

void FrmDocumentos::ConectarPestanas()
{
    m_pestanaActual = TabStrip2->currentIndex();
    connect(TabStrip2, &QTabBar::currentChanged, this, [this](int nueva) {
        // Leaving comes first, because `DejarPestana` works from the frame still held in
        // `m_marcoMostrado`, which `EntrarPestana` then replaces.
        DejarPestana();
        m_pestanaActual = nueva;
        EntrarPestana(nueva + 1);
    });

    connect(ChkColumnaPrecios, &QCheckBox::toggled, this, [this] { AplicarDisenoGrilla(); });
    connect(ChkDescuento, &QCheckBox::toggled, this, [this] { CalcularTotalesDocumento(); });
    connect(ChkDescuentoEnDinero, &QCheckBox::toggled, this,
            [this] { CalcularTotalesDocumento(); });
    connect(ChkActualizarInventario, &QCheckBox::toggled, this,
            [this] { m_documento.DocumentoModificado = true; });
    for (int i = 0; i < 3; ++i)
        connect(OptDesglose[i], &QRadioButton::toggled, this, [this, i](bool elegida) {
            // A change of choice toggles two buttons, one off and one on; only the one switched on
            // goes further, so the lines are converted once.
            if (elegida)
                CambiarDesgloseElegido(i);
        });

    // Greyed counts as allowed here: only the unticked state clears and disables `ChkPago`.
    connect(ChkCobros, &QCheckBox::stateChanged, this, [this](int estado) {
        if (estado == Qt::Unchecked)
            ChkPago->setChecked(false);
        ChkPago->setEnabled(estado != Qt::Unchecked);
    });
    // The grid layout reads the box; a read-only grid keeps every column locked.
    connect(ChkDescuentos, &QCheckBox::stateChanged, this, [this] { AplicarDisenoGrilla(); });

    connect(CmdFuente, &QPushButton::clicked, this, [this] { ElegirFuenteGrilla(); });

    Timer1 = new QTimer(this);
    // Starting a running `QTimer` restarts its count, so requests closer together than the
    // interval end in one refresh.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { ActualizarDataProductos(); });
}

void FrmDocumentos::DejarPestana()
{
    const int marco = m_marcoMostrado;
    m_marcoMostrado = 0;
    // Whatever `EntrarPestana` enabled ends with the tab for a user whose own right is 0.
    if (marco == pestanaDocumento && DerechoActual(&clsPermisosUsuario::AdministrarFolios) == 0)
        m_documentoHabilitado = false;
    if (marco != 0)
        ReacomodarControles();
}

void FrmDocumentos::EntrarPestana(int pestana)
{
    // A refusal returns before `m_marcoMostrado` is set, so it keeps the 0 left by `DejarPestana`
    // and no frame opens, although the tab bar already stands on the new tab.
    if (pestana == pestanaPermisos
        && VerificarPermiso(DerechoActual(&clsPermisosUsuario::ModificarPermisos),
                            u"ModificarPermisos"_s)
            == 0)
        return;
    if (pestana == pestanaDocumento
        && VerificarPermiso(DerechoActual(&clsPermisosUsuario::AdministrarFolios),
                            u"AdministrarFolios"_s)
            == 0)
        return;
    if (pestana == pestanaDocumento)
        m_documentoHabilitado = true;
    m_marcoMostrado = pestana;
    ReacomodarControles();
}

// Runs the leave and enter steps for the tab already selected, where `currentChanged` would not
// fire, so the rights are checked again.
void FrmDocumentos::ReentrarPestana()
{
    DejarPestana();
    EntrarPestana(TabStrip2->currentIndex() + 1);
}

void FrmDocumentos::CargarPermisos()
{
    const clsPermisosUsuario sinDerechos;
    const clsPermisosUsuario& usuario =
        modModulo::UsuarioActual ? *modModulo::UsuarioActual : sinDerechos;
    const std::pair<QComboBox*, quint8> cajas[] = {{CmbPendiente, usuario.NotaPendiente},
                                                   {CmbVencida, usuario.NotaVencida},
                                                   {CmbExcedente, usuario.SaldoExcedente},
                                                   {CmbRango, usuario.RangoPrecios},
                                                   {CmbDevolucion, usuario.DevolucionVencida}};
    // Values above 2 fall on the third entry, as `EstadoDe` greys everything past 1: a 3 selects
    // index 2.
    for (const auto& [caja, valor] : cajas)
        caja->setCurrentIndex(qMin<int>(valor, 2));
    // Once `ConectarPestanas` has run, a state that changes here also fires its handlers:
    // `ChkCobros` acts on `ChkPago`, and `ChkDescuentos` lays the grid out again.
    ChkCobros->setCheckState(EstadoDe(usuario.Cobro.Crear));
    ChkDescuentos->setCheckState(EstadoDe(usuario.ModificarDescuentos));
    ChkPrecios->setCheckState(EstadoDe(usuario.CambiarPrecio));
    Fecha->setDateTime(QDateTime::currentDateTime());
    ChkDocumento->setChecked(false);
    // Loading the rights can only disable the document; any other value leaves
    // `m_documentoHabilitado` as it was.
    if (usuario.AdministrarFolios == 0) {
        m_documentoHabilitado = false;
        ReacomodarControles();
    }
}

void FrmDocumentos::CambiarDesgloseElegido(int modo)
{
    MostrarDesglose();
    OpcionesImpuestos opciones = OpcionesTotales();
    // The mode of the button that fired replaces whatever `OpcionesTotales` read from the
    // controls.
    opciones.OptDesglose = modo;
    const bool hayTotales = !TxtTotales[0]->text().isEmpty();
    ImpuestosDocumento(m_conexion).CambiarDesglose(opciones, m_documento.TipoDocumento, hayTotales);
    // The conversion goes through the connection, not the model, so the rows are read again before
    // the totals are shown.
    if (DataProductos)
        DataProductos->Releer();
    MostrarTotales();
}

void FrmDocumentos::ElegirFuenteGrilla()
{
    const std::optional<QFont> fuente =
        Dialogos::Actual().ElegirFuente(tituloFuente, Grilla->font());
    // A cancelled dialog or a size of 5 points or less changes neither the grids nor the settings.
    // A font sized in pixels reports -1 points and is refused as well.
    if (!fuente || fuente->family().isEmpty() || fuente->pointSizeF() <= 5)
        return;
    Grilla->setFont(*fuente);
    Grilla2->setFont(*fuente);
    Registro registro;
    // Family, size and weight are read back from the grid, so the settings hold the font it really
    // took.
    registro.SaveSetting(seccionDoc, u"FuenteGrilla"_s, Grilla->font().family());
    registro.SaveSetting(seccionDoc, u"TamañoGrilla"_s,
                         QString::number(Grilla->font().pointSizeF()));
    registro.SaveSetting(seccionDoc, u"NegritaGrilla"_s,
                         Grilla->font().bold() ? u"True"_s : u"False"_s);
}
