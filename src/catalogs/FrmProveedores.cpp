#include "catalogs/FrmProveedores.h"

#include <cmath>
#include <limits>
#include <map>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "catalogs/PermisoCatalogo.h"
#include "core/Dialogos.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"

using namespace Qt::StringLiterals;

namespace {

enum Campo
{
    codigo = 0,
    nombre = 1,
    calle = 2,
    numero = 3,
    cp = 4,
    ciudad = 5,
    estado = 6,
    telefono = 7,
    fax = 8,
    rfc = 9,
    agente = 10,
    credito = 11,
    ejercido = 12,
    correo = 13,
};

constexpr int aceptado = 1;
constexpr int modoDialogo = 27;

const QString textoSinCodigo = u"No especificaste un Código para el Proveedor, debes indicarlo"_s;
const QString textoSinNombre = u"No especificaste un Nombre para el Proveedor, debes indicarlo"_s;
const QString textoExiste = u"El Código ya existe, elige otro"_s;
const QString textoNoElegido = u"No has elegido un Proveedor para modificar"_s;
const QString textoNoExiste = u"El Proveedor no se puede eliminar porque no existe"_s;
const QString textoConfirmar = u"Se agregará un Proveedor nuevo"_s;
const QString textoEliminar = u"Seguro deseas eliminar este Proveedor"_s;
const QString textoCancelarEdicion =
    u"No se guardaran los cambios que realizaste al Proveedor, ¿deseas continuar?"_s;
const QString textoCancelarNuevo =
    u"No has guardado cambios del Proveedor nuevo, ¿deseas continuar?"_s;

const QString consultaInicial = u"SELECT * FROM proveedor ORDER BY Nombre_proveedor LIMIT 50"_s;
const QString consultaTodos = u"SELECT * FROM proveedor ORDER BY Nombre_proveedor"_s;

// The typed text travels as a value; '%' and '_' in it keep their pattern meaning.
const QString contiene = u" LIKE CONCAT('%', ?, '%')"_s;

quint8 Permiso(quint8 clsPermisosDocumentos::*bandera, bool condicion = false)
{
    return PermisoCatalogo(
        condicion ? &clsPermisosUsuario::Condicion : &clsPermisosUsuario::Proveedor, bandera);
}

QString Importe(double valor)
{
    return FormatoNumero(valor, modModulo::DecMoneda);
}

} // namespace

FrmProveedores::FrmProveedores(Conexion& conexion, QWidget* parent)
    : QWidget(parent)
    , m_conexion(conexion)
    , m_proveedores(conexion)
    , m_edicion(u"Modificando el Proveedor : "_s, u"Proveedores: "_s)
{
    setObjectName(u"FrmProveedores"_s);
    setWindowTitle(u"Catálago de Proveedores"_s);
    ConstruirControles();
    // Form_Load
    Borrar_datos();
    LlenarCombos(3);
    LlenarGrid(consultaInicial);
    const int preset = modModulo::EstadoDialogo;
    m_busquedaInicial = preset == 102 || preset == 103;

    DefinirComando(Comando::Nuevo, [this] { Nuevo(); });
    DefinirComando(Comando::Modificar, [this] { Modificar(); });
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { GuardarImpr(); });
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    DefinirComando(Comando::Registro, [this] { Registro(); });
}

FrmProveedores::~FrmProveedores() = default;

QWidget* FrmProveedores::ControlDato(int indice) const
{
    return indice >= 0 && indice < int(Dato.size()) ? Dato[indice] : nullptr;
}

void FrmProveedores::ConstruirControles()
{
    const auto twx = [this](double t) { return TwipsAPixelesX(*this, t); };
    const auto twy = [this](double t) { return TwipsAPixelesY(*this, t); };
    const QStringList titulos{u"Datos Generales del Proveedor"_s, u"Clasificación del Proveedor"_s,
                              u"Estadísticas del Proveedor"_s};
    const std::array<QRect, 3> lugares{QRect(1920, 480, 5655, 4455), QRect(7800, 480, 5775, 2295),
                                       QRect(7800, 2880, 5775, 2055)};
    std::array<QGridLayout*, 3> rejillas{};
    for (int i = 0; i < 3; ++i) {
        Marco[i] = new QGroupBox(titulos[i], this);
        Marco[i]->setObjectName(u"Frame%1"_s.arg(i + 1));
        Marco[i]->setStyleSheet(u"QGroupBox { color: #0000C0; }"_s);
        Marco[i]->setGeometry(twx(lugares[i].x()), twy(lugares[i].y()), twx(lugares[i].width()),
                              twy(lugares[i].height()));
        rejillas[i] = new QGridLayout(Marco[i]);
    }
    const QStringList etiquetas{
        u"Código:"_s,  u"Nombre:"_s,      u"Calle:"_s,        u"No. :"_s,      u"C. P. :"_s,
        u"Ciudad:"_s,  u"Estado. :"_s,    u"Telefono:"_s,     u"Fax . :"_s,    u"R. F. C. :"_s,
        u"Agente :"_s, u"Crédito :  $"_s, u"Ejercido :  $"_s, u"Correo E. :"_s};
    const std::array<int, 14> largos{6, 70, 70, 0, 5, 30, 20, 15, 15, 15, 40, 0, 0, 50};
    m_enlace = new EnlaceCampos(this);
    for (int i = 0; i < int(Dato.size()); ++i) {
        Dato[i] = new QLineEdit;
        Dato[i]->setObjectName(u"Dato%1"_s.arg(i));
        if (largos[i] > 0)
            Dato[i]->setMaxLength(largos[i]);
        Etiqueta[i] = new QLabel(etiquetas[i]);
        Etiqueta[i]->setObjectName(u"Etiqueta%1"_s.arg(i));
        Etiqueta[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_enlace->AgregarDato(i, Dato[i]);
    }
    Dato[credito]->setAlignment(Qt::AlignRight);
    Dato[ejercido]->setAlignment(Qt::AlignRight);

    // General data: one field a line, the postal code sharing its line with the e-mail.
    QGridLayout* general = rejillas[0];
    int fila = 0;
    for (int i : {codigo, nombre, calle, numero}) {
        general->addWidget(Etiqueta[i], fila, 0);
        general->addWidget(Dato[i], fila++, 1, 1, 3);
    }
    general->addWidget(Etiqueta[cp], fila, 0);
    general->addWidget(Dato[cp], fila, 1);
    general->addWidget(Etiqueta[correo], fila, 2);
    general->addWidget(Dato[correo], fila++, 3);
    for (int i : {ciudad, estado, telefono, fax, rfc}) {
        general->addWidget(Etiqueta[i], fila, 0);
        general->addWidget(Dato[i], fila++, 1, 1, 3);
    }

    CmbCondPago = new QComboBox;
    CmbCondPago->setObjectName(u"CmbCondPago"_s);
    CmbCondPago->setEditable(false);
    auto* etiquetaCond = new QLabel(u"Cond. Pago :"_s);
    etiquetaCond->setObjectName(u"Etiqueta2_2"_s);
    etiquetaCond->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rejillas[1]->addWidget(Etiqueta[agente], 0, 0);
    rejillas[1]->addWidget(Dato[agente], 0, 1);
    rejillas[1]->addWidget(etiquetaCond, 1, 0);
    rejillas[1]->addWidget(CmbCondPago, 1, 1);

    Fecha = new QDateEdit;
    Fecha->setObjectName(u"Fecha"_s);
    Fecha->setCalendarPopup(true);
    auto* etiquetaFecha = new QLabel(u"Fecha Ult. Compra:"_s);
    etiquetaFecha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rejillas[2]->addWidget(Etiqueta[credito], 0, 0);
    rejillas[2]->addWidget(Dato[credito], 0, 1);
    rejillas[2]->addWidget(Etiqueta[ejercido], 1, 0);
    rejillas[2]->addWidget(Dato[ejercido], 1, 1);
    rejillas[2]->addWidget(etiquetaFecha, 2, 0);
    rejillas[2]->addWidget(Fecha, 2, 1);

    Modelo = new ModeloCatalogo({QString(), u"Código"_s, u"Nombre"_s, u"Domicilio"_s, u"Teléfono"_s,
                                 u"Ciudad"_s, u"Agente"_s, u"R.F.C."_s},
                                this);
    Grid = m_edicion.CrearGrid(*this, Modelo, [this](int fila) { Grid_EnterCell(fila); });

    // Enter: the fixed chain; the four searching fields move on themselves (eventFilter).
    const std::array<QWidget*, 17> cadena{
        Dato[codigo], Dato[nombre],  Dato[calle],    Dato[numero], Dato[cp],  Dato[correo],
        Dato[ciudad], Dato[estado],  Dato[telefono], Dato[fax],    Dato[rfc], Dato[agente],
        CmbCondPago,  Dato[credito], Dato[ejercido], Fecha,        Grid};
    for (size_t i = 0; i + 1 < cadena.size(); ++i) {
        const QWidget* desde = cadena[i];
        if (desde == Dato[codigo] || desde == Dato[nombre] || desde == Dato[numero]
            || desde == Dato[ciudad])
            continue;
        m_enlace->Enter(cadena[i], cadena[i + 1]);
    }
    for (int i : {codigo, nombre, numero, ciudad})
        Dato[i]->installEventFilter(this);
    for (size_t i = 0; i < cadena.size(); ++i)
        if (i > 0)
            setTabOrder(cadena[i - 1], cadena[i]);
    m_enlace->PonerRegla([this](int indice) { return Dato_LostFocus(indice); });

    connect(CmbCondPago, &QComboBox::currentIndexChanged, this, &FrmProveedores::CmbCondPago_Click);
}

void FrmProveedores::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_busquedaInicial) {
        // The dashboard's search preset, once the window is up.
        m_busquedaInicial = false;
        QTimer::singleShot(0, this, [this] { Busqueda(); });
    }
}

void FrmProveedores::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    EdicionCatalogo::AjustarGrid(*this, *Grid);
}

void FrmProveedores::closeEvent(QCloseEvent* evento)
{
    evento->setAccepted(m_edicion.Cerrar(textoCancelarEdicion));
}

bool FrmProveedores::eventFilter(QObject* objeto, QEvent* evento)
{
    if (!EdicionCatalogo::EsEnter(*evento))
        return QWidget::eventFilter(objeto, evento);
    for (int indice : {int(codigo), int(nombre), int(numero), int(ciudad)}) {
        if (objeto == Dato[indice]) {
            EnterEn(indice);
            return true;
        }
    }
    return false;
}

void FrmProveedores::EnterEn(int indice)
{
    static const std::map<int, int> siguiente{
        {codigo, nombre}, {nombre, calle}, {numero, cp}, {ciudad, estado}};
    Dato[siguiente.at(indice)]->setFocus(Qt::TabFocusReason);
    if (m_click)
        return;
    const bool consulta = !m_edicion.Modificando();
    const QString texto = Dato[indice]->text();
    switch (indice) {
    case codigo:
        if (consulta)
            LlenarGrid(u"SELECT * FROM proveedor WHERE Codigo_proveedor"_s + contiene
                           + u" ORDER BY Codigo_proveedor"_s,
                       {texto});
        if (Dato[nombre]->text().isEmpty())
            MostrarCodigo(texto);
        break;
    case nombre:
        if (consulta)
            LlenarGrid(u"SELECT * FROM proveedor WHERE Nombre_proveedor"_s + contiene
                           + u" ORDER BY Nombre_proveedor"_s,
                       {texto});
        break;
    case numero:
        if (consulta)
            LlenarGrid(u"SELECT * FROM proveedor WHERE Calle_proveedor"_s + contiene
                           + u" AND Nombre_proveedor"_s + contiene + u" ORDER BY Calle_proveedor"_s,
                       {texto, Dato[nombre]->text()});
        break;
    case ciudad:
        if (consulta && LeerNumero(texto))
            LlenarGrid(u"SELECT * FROM proveedor WHERE Ciudad_proveedor"_s + contiene
                           + u" AND Nombre_proveedor"_s + contiene
                           + u" ORDER BY Ciudad_proveedor"_s,
                       {texto, Dato[nombre]->text()});
        break;
    default: break;
    }
}

void FrmProveedores::Borrar_datos()
{
    m_click = 1;
    m_pactualizar.clear();
    for (QLineEdit* campo : Dato)
        campo->clear();
    Dato[numero]->setText(u"0"_s);
    Dato[cp]->setText(u"0"_s);
    Dato[credito]->setText(Importe(0));
    Dato[ejercido]->setText(Importe(0));
    Fecha->setDate(QDate::currentDate());
    {
        const QSignalBlocker bloqueo(CmbCondPago);
        CmbCondPago->setCurrentIndex(-1);
    }
    m_click = 0;
}

void FrmProveedores::LlenarCombos(int lista)
{
    if (lista == 3)
        EdicionCatalogo::LlenarLista(*CmbCondPago, u"SELECT Codigo_cond FROM CondPago"_s,
                                     EntradaCrear);
}

QStringList FrmProveedores::ValoresGrid(const DatosProveedor& d) const
{
    return {d.Codigo_proveedor,
            d.Nombre_proveedor,
            d.Calle_proveedor + u" # "_s + QString::number(d.Num_proveedor),
            d.Telefono_proveedor,
            d.Ciudad_proveedor,
            d.Agente_proveedor,
            d.Rfc_proveedor};
}

void FrmProveedores::LlenarGrid(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos filas = ConsultarDatos(sql, valores);
    if (!filas.Abierto() || filas.NumeroRegistros() == 0)
        return;
    if (filas.NumeroRegistros() == 1) {
        filas.MoverPrimero();
        MostrarProveedor(Proveedores::Leer(filas));
    }
    // By position: the columns of `proveedor` in table order.
    m_edicion.Listar(*Grid, *Modelo, filas, [](const EdicionCatalogo::TextoColumna& texto) {
        return QStringList{texto(0),  texto(1), texto(2) + u" # "_s + texto(3), texto(10), texto(5),
                           texto(11), texto(9)};
    });
}

void FrmProveedores::MostrarProveedor(const DatosProveedor& d)
{
    m_click = 1;
    m_pactualizar = d.Codigo_proveedor;
    Dato[codigo]->setText(d.Codigo_proveedor);
    Dato[nombre]->setText(d.Nombre_proveedor);
    Dato[calle]->setText(d.Calle_proveedor);
    Dato[numero]->setText(QString::number(d.Num_proveedor));
    Dato[cp]->setText(QString::number(d.Cp_proveedor));
    Dato[ciudad]->setText(d.Ciudad_proveedor);
    Dato[estado]->setText(d.Estado_proveedor);
    {
        const QSignalBlocker bloqueo(CmbCondPago);
        const int entrada = CmbCondPago->findText(d.Cond_pago_proveedor, Qt::MatchExactly);
        // The creation entry is no condition a supplier can hold.
        CmbCondPago->setCurrentIndex(CmbCondPago->itemText(entrada) == EntradaCrear ? -1 : entrada);
    }
    Dato[fax]->setText(d.Fax_proveedor);
    Dato[rfc]->setText(d.Rfc_proveedor);
    Dato[telefono]->setText(d.Telefono_proveedor);
    Dato[agente]->setText(d.Agente_proveedor);
    if (d.Ult_compra_proveedor.isValid())
        Fecha->setDate(d.Ult_compra_proveedor);
    Dato[ejercido]->setText(Importe(d.Ejercido_proveedor));
    Dato[credito]->setText(Importe(d.Credito_proveedor));
    Dato[correo]->setText(d.Email);
    m_click = 0;
}

bool FrmProveedores::MostrarCodigo(const QString& clave)
{
    const std::optional<std::optional<DatosProveedor>> leido = m_proveedores.Cargar(clave);
    if (!leido || !*leido)
        return false;
    MostrarProveedor(**leido);
    return true;
}

void FrmProveedores::Grid_EnterCell(int fila)
{
    MostrarCodigo(Modelo->Texto(fila, 1));
}

void FrmProveedores::CmbCondPago_Click(int indice)
{
    if (indice < 0 || CmbCondPago->itemText(indice) != EntradaCrear)
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Consultar, true),
                          u"CondicionConsultar"_s))
        return;
    modModulo::EstadoDialogo = modoDialogo;
    RegistroVentanas::Abrir(u"FrmCondPago"_s);
    const bool creada = modModulo::EstadoDialogo == aceptado;
    if (creada)
        modModulo::EstadoDialogo = 0;
    LlenarCombos(3);
    const QSignalBlocker bloqueo(CmbCondPago);
    CmbCondPago->setCurrentIndex(creada && CmbCondPago->count() >= 2 ? CmbCondPago->count() - 2
                                                                     : -1);
}

std::optional<Rechazo> FrmProveedores::Dato_LostFocus(int indice)
{
    m_edicion.SalirDeCampo(indice);
    if (indice != numero && indice != cp && indice != credito && indice != ejercido)
        return std::nullopt;
    const QString texto = Dato[indice]->text().trimmed();
    const std::optional<double> valor = texto.isEmpty() ? 0.0 : LeerNumero(texto);
    // The number and postal code columns hold 32-bit whole numbers.
    const bool entero = indice == numero || indice == cp;
    const double redondeado = valor ? std::nearbyint(*valor) : 0;
    if (!valor || !std::isfinite(*valor)
        || (entero
            && (redondeado < double(std::numeric_limits<qint32>::min())
                || redondeado > double(std::numeric_limits<qint32>::max())))) {
        m_edicion.Rechazar(indice);
        return Rechazo{TextoCampoNumerico, indice};
    }
    m_click = 1;
    // nearbyint rounds a half to the even neighbour.
    Dato[indice]->setText(entero ? QString::number(qint64(redondeado)) : Importe(*valor));
    m_click = 0;
    return std::nullopt;
}

bool FrmProveedores::CampoEnCursoValido()
{
    const QWidget* foco = QApplication::focusWidget();
    for (int indice : {int(numero), int(cp), int(credito), int(ejercido)})
        if (foco == Dato[indice])
            return m_enlace->SalirDe(indice);
    return true;
}

DatosProveedor FrmProveedores::LeerCampos() const
{
    DatosProveedor d;
    d.Codigo_proveedor = Dato[codigo]->text();
    d.Nombre_proveedor = Dato[nombre]->text();
    d.Calle_proveedor = Dato[calle]->text();
    d.Num_proveedor = qlonglong(std::nearbyint(LeerNumero(Dato[numero]->text()).value_or(0)));
    d.Cp_proveedor = qlonglong(std::nearbyint(LeerNumero(Dato[cp]->text()).value_or(0)));
    d.Ciudad_proveedor = Dato[ciudad]->text();
    d.Estado_proveedor = Dato[estado]->text();
    d.Cond_pago_proveedor =
        CmbCondPago->currentIndex() >= 0 ? CmbCondPago->currentText() : QString();
    d.Fax_proveedor = Dato[fax]->text();
    d.Rfc_proveedor = Dato[rfc]->text();
    d.Telefono_proveedor = Dato[telefono]->text();
    d.Agente_proveedor = Dato[agente]->text();
    d.Ejercido_proveedor = LeerNumero(Dato[ejercido]->text()).value_or(0);
    d.Credito_proveedor = LeerNumero(Dato[credito]->text()).value_or(0);
    d.Ult_compra_proveedor = Fecha->date();
    d.Email = Dato[correo]->text();
    return d;
}

void FrmProveedores::Avisar(const QString& texto, int foco)
{
    MsgBox(texto, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    Dato[foco]->setFocus(Qt::OtherFocusReason);
}

bool FrmProveedores::CamposRequeridos()
{
    if (Dato[codigo]->text().isEmpty()) {
        Avisar(textoSinCodigo, codigo);
        return false;
    }
    if (Dato[nombre]->text().isEmpty()) {
        Avisar(textoSinNombre, nombre);
        return false;
    }
    return true;
}

void FrmProveedores::Nuevo()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Crear), u"ProveedorCrear"_s))
        return;
    const std::optional<bool> existe = m_proveedores.ExisteCodigo(Dato[codigo]->text());
    if (!existe)
        return; // the executor has reported it
    if (*existe) {
        Avisar(textoExiste, codigo);
        return;
    }
    if (!CamposRequeridos())
        return;
    if (MsgBox(textoConfirmar, Botones::SiNo, Icono::Ninguno, u"Aviso"_s, Respuesta::Si)
        != Respuesta::Si)
        return;
    const DatosProveedor datos = LeerCampos();
    const ResultadoTransaccion resultado = m_proveedores.Insertar(datos);
    if (!resultado) {
        // Nothing was stored: no row, and the typed fields stay for another try.
        if (resultado.error.EsLlaveDuplicada())
            Avisar(textoExiste, codigo);
        return;
    }
    Modelo->InsertarArriba(ValoresGrid(datos));
    Borrar_datos();
    Dato[codigo]->setFocus(Qt::OtherFocusReason);
}

void FrmProveedores::Modificar()
{
    if (!CampoEnCursoValido())
        return;
    const QString clave = Dato[codigo]->text();
    const std::optional<std::optional<DatosProveedor>> leido = m_proveedores.Cargar(clave);
    if (!leido)
        return;
    if (!*leido) {
        Avisar(textoNoElegido, codigo);
        return;
    }
    // Another supplier's code typed over the shown one: show the supplier that is edited,
    // so its save cannot carry the other one's data.
    if (clave != m_pactualizar)
        MostrarProveedor(**leido);
    m_pactualizar = clave;
    m_edicion.EntrarEdicion(clave);
}

void FrmProveedores::Guardar()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Modificar), u"ProveedorModificar"_s))
        return;
    if (!CamposRequeridos())
        return;
    // Only a supplier that is shown and still stored can be saved over.
    const std::optional<bool> guardado = m_pactualizar.isEmpty()
        ? std::optional<bool>(false)
        : m_proveedores.ExisteCodigo(m_pactualizar);
    if (!guardado)
        return;
    if (!*guardado) {
        Avisar(textoNoElegido, codigo);
        return;
    }
    const QString nuevoCodigo = Dato[codigo]->text();
    if (nuevoCodigo != m_pactualizar) {
        const std::optional<bool> tomado = m_proveedores.ExisteCodigo(nuevoCodigo);
        if (!tomado)
            return;
        if (*tomado) {
            Avisar(textoExiste, codigo);
            return;
        }
    }
    const DatosProveedor datos = LeerCampos();
    const ResultadoTransaccion resultado =
        m_proveedores.Modificar(datos, m_pactualizar, EstadisticasProveedor{true, true});
    if (!resultado) {
        if (resultado.error.EsLlaveDuplicada())
            Avisar(textoExiste, codigo);
        return;
    }
    Modelo->RefrescarFila(m_pactualizar, ValoresGrid(datos));
    Borrar_datos();
    m_edicion.VolverAConsulta();
}

void FrmProveedores::Cancelar()
{
    if (!m_edicion.ConfirmarCancelar(textoCancelarEdicion, textoCancelarNuevo))
        return;
    EdicionCatalogo::HabilitarAlta();
    Borrar_datos();
    LlenarGrid(consultaTodos);
    m_edicion.VolverAConsulta();
}

void FrmProveedores::Eliminar()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Eliminar), u"ProveedorEliminar"_s))
        return;
    const QString clave = Dato[codigo]->text();
    const std::optional<bool> existe = m_proveedores.ExisteCodigo(clave);
    if (existe && !*existe) {
        MsgBox(textoNoExiste, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    } else if (existe
               && MsgBox(textoEliminar, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
                   == Respuesta::Si) {
        if (m_proveedores.Eliminar(clave))
            Modelo->QuitarCodigo(clave);
    }
    Borrar_datos();
    if (Modelo->rowCount() < 2)
        LlenarGrid(consultaInicial);
}

void FrmProveedores::Busqueda()
{
    modModulo::EstadoDialogo = modoDialogo;
    RegistroVentanas::Abrir(u"FrmBuscaProveedor"_s);
    if (modModulo::EstadoDialogo != aceptado)
        return;
    try {
        Dato[codigo]->setText(modModulo::ParametroDialogo1);
        Dato[codigo]->setFocus(Qt::OtherFocusReason);
        EnterEn(codigo);
    } catch (...) { }
}
