#include "catalogs/FrmClientes.h"

#include <cmath>
#include <map>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include "catalogs/PermisoCatalogo.h"
#include "catalogs/RanurasImagen.h"
#include "core/Dialogos.h"
#include "core/db/EjecutarEnTransaccion.h"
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
    rfc = 8,
    observaciones = 9,
    credito = 10,
    ejercido = 11,
    record = 12,
    interior = 13,
    entreCalles = 14,
    colonia = 15,
    delegacion = 16,
    regIeps = 17,
    correo = 18,
    puntos = 19,
    aumento = 20,
    ventas = 21,
};

enum Lista
{
    rutas = 1,
    vendedores = 2,
    condiciones = 3,
};

constexpr int aceptado = 1;
constexpr int modoDialogo = 18;
// The tab strip's places in the tab order: chosen first tab, and after leaving it.
constexpr int lugarPrimerTab = 15;
constexpr int lugarFueraTab = 25;

const QString textoSinCodigo = u"No especificaste un Código para el Cliente, debes indicarlo"_s;
const QString textoSinNombre = u"No especificaste un Nombre para el Cliente, debes indicarlo"_s;
const QString textoExiste = u"El Código ya existe, elige otro"_s;
const QString textoNombreExiste =
    u"El Nombre del cliente parece estar en la lista, verifica que no exista."_s;
const QString textoNoElegido = u"No has elegido un Cliente para modificar"_s;
const QString textoNoExiste = u"El Cliente no se puede eliminar porque no existe"_s;
const QString textoConfirmar = u"Se agregará un Cliente nuevo"_s;
const QString textoEliminar = u"Seguro deseas eliminar este Cliente"_s;
const QString textoCancelarEdicion =
    u"No se guardaran los cambios que realizaste al Cliente, ¿deseas continuar?"_s;
const QString textoCancelarNuevo =
    u"No has guardado cambios del Cliente nuevo, ¿deseas continuar?"_s;

const QString consultaInicial = u"SELECT * FROM cliente ORDER BY Nombre_cliente LIMIT 50"_s;
const QString consultaTodos = u"SELECT * FROM cliente ORDER BY Nombre_cliente"_s;

// The typed text travels as a value; '%' and '_' in it keep their pattern meaning.
const QString contiene = u" LIKE CONCAT('%', ?, '%')"_s;

quint8 Permiso(quint8 clsPermisosDocumentos::*bandera, bool condicion = false)
{
    return PermisoCatalogo(
        condicion ? &clsPermisosUsuario::Condicion : &clsPermisosUsuario::Cliente, bandera);
}

bool EsImporte(int indice)
{
    return indice == credito || indice == ejercido || indice == record || indice == puntos;
}

bool EsNumerico(int indice)
{
    return indice == cp || EsImporte(indice) || indice == aumento || indice == ventas;
}

struct DefinicionCampo
{
    int indice;
    const char16_t* rotulo;
    int limite; // 0: none
};

// The general frame's fields, in their order on the window.
const DefinicionCampo camposGenerales[] = {
    {codigo, u"Código:", 20},      {nombre, u"Nombre:", 70},
    {calle, u"Domicilio:", 70},    {numero, u"No. :", 0},
    {interior, u"Int. :", 5},      {entreCalles, u"Entre Calles:", 80},
    {colonia, u"Colonia:", 30},    {delegacion, u"Delegación:", 30},
    {cp, u"C. P. :", 5},           {correo, u"Correo E. :", 50},
    {ciudad, u"Ciudad:", 30},      {estado, u"Estado. :", 20},
    {telefono, u"Telefono:", 15},  {rfc, u"R. F. C. :", 15},
    {regIeps, u"Reg. Ieps :", 15},
};
const DefinicionCampo camposEstadisticas[] = {
    {credito, u"Crédito :  $", 0},
    {ejercido, u"Ejercido :  $", 0},
    {record, u"Record :  $", 0},
    {puntos, u"Puntos :", 0},
};
const DefinicionCampo camposProduccion[] = {
    {aumento, u"Porcentaje de aumento sugerido en un Pedido:", 0},
    {ventas, u"Porcentaje de Venta Efectiva para conceder aumento sugerido:", 0},
};

QGroupBox* Marco(const QString& titulo, QWidget* padre, const QString& nombre)
{
    auto* marco = new QGroupBox(titulo, padre);
    marco->setObjectName(nombre);
    marco->setStyleSheet(u"QGroupBox { color: #0000C0; }"_s);
    return marco;
}

QLabel* Rotulo(const QString& texto)
{
    auto* etiqueta = new QLabel(texto);
    etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return etiqueta;
}

} // namespace

FrmClientes::FrmClientes(Conexion& conexion, QWidget* parent)
    : QWidget(parent)
    , m_conexion(conexion)
    , m_clientes(conexion)
    , m_fotos(conexion)
    , m_edicion(u"Modificando el Cliente : "_s, u"Clientes: "_s)
{
    setObjectName(u"FrmClientes"_s);
    setWindowTitle(u"Catálago de Clientes"_s);
    ConstruirControles();
    // Form_Load
    Borrar_datos();
    LlenarCombos(rutas);
    LlenarCombos(vendedores);
    LlenarCombos(condiciones);
    LlenarGrid(consultaInicial);
    m_dashboard = modModulo::EstadoDialogo;

    DefinirComando(Comando::Nuevo, [this] { Nuevo(); });
    DefinirComando(Comando::Modificar, [this] { Modificar(); });
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { GuardarImpr(); });
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    DefinirComando(Comando::Registro, [this] { Registro(); });
}

FrmClientes::~FrmClientes() = default;

QWidget* FrmClientes::ControlDato(int indice) const
{
    return indice >= 0 && indice < int(Dato.size()) ? Dato[indice] : nullptr;
}

void FrmClientes::ConstruirControles()
{
    const auto twx = [this](double t) { return TwipsAPixelesX(*this, t); };
    const auto twy = [this](double t) { return TwipsAPixelesY(*this, t); };
    const auto lugar = [&](QWidget* control, int x, int y, int ancho, int alto) {
        control->setGeometry(twx(x), twy(y), twx(ancho), twy(alto));
    };
    m_enlace = new EnlaceCampos(this);
    const auto crear = [this](const DefinicionCampo& campo) {
        auto* caja = new QLineEdit;
        caja->setObjectName(u"Dato%1"_s.arg(campo.indice));
        if (campo.limite > 0)
            caja->setMaxLength(campo.limite);
        Dato[campo.indice] = caja;
        m_enlace->AgregarDato(campo.indice, caja);
        return caja;
    };
    const auto combo = [](const QString& nombre, bool editable) {
        auto* caja = new QComboBox;
        caja->setObjectName(nombre);
        caja->setEditable(editable);
        caja->setInsertPolicy(QComboBox::NoInsert);
        return caja;
    };

    QGroupBox* general = Marco(u"Datos Generales del Cliente"_s, this, u"Frame1"_s);
    lugar(general, 1920, 120, 5535, 4935);
    auto* rejilla = new QGridLayout(general);
    rejilla->setVerticalSpacing(1);
    int fila = 0;
    for (const DefinicionCampo& campo : camposGenerales) {
        QLineEdit* caja = crear(campo);
        QLabel* etiqueta = Rotulo(QString::fromUtf16(campo.rotulo));
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(caja, fila++, 1);
        if (campo.indice == numero || campo.indice == interior) {
            // Kept for the grid's address, never shown.
            caja->hide();
            etiqueta->hide();
        }
    }
    CmbFormaPago = combo(u"CmbFormaPago"_s, true);
    CmbFormaPago->addItems(FormasPago());
    rejilla->addWidget(CmbFormaPago, fila++, 1);
    TxtNoCuenta = new QLineEdit;
    TxtNoCuenta->setObjectName(u"TxtNoCuenta"_s);
    TxtNoCuenta->setMaxLength(15);
    rejilla->addWidget(Rotulo(u"No. Cuenta:"_s), fila, 0);
    rejilla->addWidget(TxtNoCuenta, fila++, 1);
    CmdCapturaHuella = new QPushButton(u"Capturar Huella"_s);
    CmdCapturaHuella->setObjectName(u"CmdCapturaHuella"_s);
    CmdCapturaHuella->setAutoDefault(false);
    rejilla->addWidget(CmdCapturaHuella, fila++, 1, Qt::AlignRight);
    rejilla->setRowStretch(fila, 1);

    TabStrip2 = new QTabBar(this);
    TabStrip2->setObjectName(u"TabStrip2"_s);
    for (const QString& tab : {u"Clasificacion"_s, u"Imagenes"_s, u"Distribucion"_s})
        TabStrip2->addTab(tab);
    lugar(TabStrip2, 7560, 120, 6015, 360);
    TabStrip2->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        Pagina[i] = i == 0 ? new QWidget(this)
                           : Marco(i == 1 ? u"Imagenes del Cliente"_s : u"Opciones de Produccion"_s,
                                   this, u"Frame1_%1"_s.arg(i + 1));
        lugar(Pagina[i], 7680, 480, 5775, 4455);
    }

    // Page 1: classification above, statistics below.
    QGroupBox* clasificacion = Marco(u"Clasificación del Cliente"_s, Pagina[0], u"Frame2"_s);
    QGroupBox* estadisticas = Marco(u"Estadísticas del Cliente"_s, Pagina[0], u"Frame3"_s);
    clasificacion->setGeometry(0, 0, twx(5775), twy(2295));
    estadisticas->setGeometry(0, twy(2340), twx(5775), twy(2115));
    auto* rejillaClas = new QGridLayout(clasificacion);
    rejillaClas->setVerticalSpacing(1);
    CmbVendedor = combo(u"CmbVendedor"_s, false);
    CmbRuta = combo(u"CmbRuta"_s, false);
    CmbCondPago = combo(u"CmbCondPago"_s, false);
    CmbStatus = combo(u"CmbStatus"_s, false);
    CmbStatus->addItems(EntradasActividad());
    fila = 0;
    for (const auto& [rotulo, lista] :
         {std::pair{u"Vendedor :"_s, CmbVendedor}, std::pair{u"Ruta :"_s, CmbRuta},
          std::pair{u"Cond. Pago :"_s, CmbCondPago}, std::pair{u"Status :"_s, CmbStatus}}) {
        rejillaClas->addWidget(Rotulo(rotulo), fila, 0);
        rejillaClas->addWidget(lista, fila++, 1);
    }
    rejillaClas->addWidget(Rotulo(u"Observaciones:"_s), fila, 0);
    rejillaClas->addWidget(crear({observaciones, u"", 0}), fila, 1);
    auto* rejillaEst = new QGridLayout(estadisticas);
    rejillaEst->setVerticalSpacing(1);
    fila = 0;
    for (const DefinicionCampo& campo : camposEstadisticas) {
        QLineEdit* caja = crear(campo);
        caja->setAlignment(Qt::AlignRight);
        rejillaEst->addWidget(Rotulo(QString::fromUtf16(campo.rotulo)), fila, 0);
        rejillaEst->addWidget(caja, fila++, 1);
    }
    Fecha = new QDateEdit;
    Fecha->setObjectName(u"Fecha"_s);
    Fecha->setCalendarPopup(true);
    rejillaEst->addWidget(Rotulo(u"Fecha Ult. Compra:"_s), fila, 0);
    rejillaEst->addWidget(Fecha, fila, 1);

    ConstruirImagenes(static_cast<QGroupBox*>(Pagina[1]));

    auto* rejillaProd = new QGridLayout(Pagina[2]);
    fila = 0;
    for (const DefinicionCampo& campo : camposProduccion) {
        QLineEdit* caja = crear(campo);
        caja->setAlignment(Qt::AlignRight);
        caja->setText(u"1"_s);
        auto* etiqueta = new QLabel(QString::fromUtf16(campo.rotulo));
        etiqueta->setWordWrap(true);
        rejillaProd->addWidget(etiqueta, fila, 0);
        rejillaProd->addWidget(caja, fila++, 1);
    }
    rejillaProd->setRowStretch(fila, 1);

    Modelo = new ModeloCatalogo({QString(), u"Código"_s, u"Nombre"_s, u"Domicilio"_s, u"Teléfono"_s,
                                 u"Ciudad"_s, u"Vendedor"_s, u"R.F.C."_s},
                                this);
    Grid = m_edicion.CrearGrid(*this, Modelo, [this](int fila) { Grid_EnterCell(fila); });

    // Enter: the fixed chain; the three searching fields move on themselves (eventFilter).
    const std::array<QWidget*, 24> cadena{
        Dato[codigo],  Dato[nombre],        Dato[calle],    Dato[entreCalles],
        Dato[colonia], Dato[delegacion],    Dato[cp],       Dato[correo],
        Dato[ciudad],  Dato[estado],        Dato[telefono], Dato[rfc],
        Dato[regIeps], CmbVendedor,         CmbRuta,        CmbCondPago,
        CmbStatus,     Dato[observaciones], Dato[credito],  Dato[ejercido],
        Dato[record],  Dato[puntos],        Fecha,          Grid};
    for (size_t i = 0; i + 1 < cadena.size(); ++i)
        if (cadena[i] != Dato[codigo] && cadena[i] != Dato[nombre] && cadena[i] != Dato[ciudad])
            m_enlace->Enter(cadena[i], cadena[i + 1]);
    m_enlace->Enter(Dato[aumento], Dato[ventas]);
    m_enlace->Enter(Dato[ventas], Grid);
    m_enlace->Enter(Imagenes->CmbImagen, Imagenes->TxtIntervalo);
    m_enlace->Enter(Imagenes->TxtIntervalo, Imagenes->CmdEliminar);
    for (int i : {codigo, nombre, ciudad})
        Dato[i]->installEventFilter(this);
    m_enlace->PonerRegla([this](int indice) { return Dato_LostFocus(indice); });
    m_enlace->PonerCambio([this](int indice) {
        if (m_click)
            return;
        if (indice == ejercido)
            m_editadas.Ejercido = true;
        else if (indice == puntos)
            m_editadas.Puntos = true;
    });
    connect(Fecha, &QDateEdit::dateChanged, this, [this] {
        if (!m_click)
            m_editadas.Ult_compra = true;
    });

    // The tab order follows the chain, the general frame's last controls after its fields.
    const auto inicio = cadena.begin();
    m_ordenTab = QList<QWidget*>(inicio, inicio + 13);
    m_ordenTab << CmbFormaPago << TxtNoCuenta << CmdCapturaHuella;
    m_ordenTab.append(QList<QWidget*>(inicio + 13, inicio + 23));
    m_ordenTab << Imagenes->CmbImagen << Imagenes->TxtIntervalo << Imagenes->CmdEliminar
               << Dato[aumento] << Dato[ventas] << Grid;
    OrdenTab(lugarPrimerTab);

    connect(TabStrip2, &QTabBar::currentChanged, this, &FrmClientes::TabStrip2_Click);
    TabStrip2_Click(0);
    connect(CmbVendedor, &QComboBox::activated, this,
            [this](int indice) { CrearEntrada(vendedores, indice); });
    connect(CmbRuta, &QComboBox::activated, this,
            [this](int indice) { CrearEntrada(rutas, indice); });
    connect(CmbCondPago, &QComboBox::activated, this,
            [this](int indice) { CrearEntrada(condiciones, indice); });
    connect(CmdCapturaHuella, &QPushButton::clicked, this, &FrmClientes::CmdCapturaHuella_Click);
}

void FrmClientes::ConstruirImagenes(QGroupBox* pagina)
{
    Imagenes = ConstruirImagenesCliente(pagina, DisenoImagenesCliente::Catalogo, modoDialogo);
    QGroupBox* fuente = Marco(u"Agregar o Cambiar Imagen"_s, pagina, u"Frame1_4"_s);
    fuente->setGeometry(TwipsAPixelesX(*this, 1080), TwipsAPixelesY(*this, 3660),
                        TwipsAPixelesX(*this, 3615), TwipsAPixelesY(*this, 720));
    auto* rejilla = new QGridLayout(fuente);
    rejilla->setContentsMargins(4, 2, 4, 2);
    Imagenes->CmbImagen->setParent(fuente);
    Imagenes->TxtIntervalo->setParent(fuente);
    Imagenes->CmdEliminar->setParent(fuente);
    Imagenes->TxtIntervalo->setText(u"1"_s);
    rejilla->addWidget(Imagenes->CmbImagen, 0, 0);
    rejilla->addWidget(Rotulo(u"Intervalo :"_s), 0, 1);
    rejilla->addWidget(Imagenes->TxtIntervalo, 0, 2);
    rejilla->addWidget(Imagenes->CmdEliminar, 0, 3);
    rejilla->setColumnStretch(0, 1);
}

void FrmClientes::OrdenTab(int lugar)
{
    QList<QWidget*> orden = m_ordenTab;
    orden.insert(qMin<qsizetype>(lugar, orden.size()), TabStrip2);
    for (qsizetype i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void FrmClientes::TabStrip2_Click(int tab)
{
    // The page left goes out of sight and cannot take the focus; the chosen one comes back.
    for (int i = 0; i < int(Pagina.size()); ++i) {
        Pagina[i]->setVisible(i == tab);
        Pagina[i]->setEnabled(i == tab);
    }
    m_tabAnterior = tab;
    if (tab == 0)
        OrdenTab(lugarPrimerTab);
}

void FrmClientes::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    const int preset = m_dashboard;
    m_dashboard = 0;
    // The dashboard's preset, once the window is up.
    if (preset == 101)
        QTimer::singleShot(0, this, [this] { Registro(); });
    else if (preset == 102 || preset == 103)
        QTimer::singleShot(0, this, [this] { Busqueda(); });
}

void FrmClientes::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    EdicionCatalogo::AjustarGrid(*this, *Grid);
}

void FrmClientes::closeEvent(QCloseEvent* evento)
{
    evento->setAccepted(m_edicion.Cerrar(textoCancelarEdicion));
}

bool FrmClientes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == TabStrip2) {
        if (evento->type() == QEvent::FocusOut)
            OrdenTab(lugarFueraTab);
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const bool escribe = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter
                || (!tecla->text().isEmpty() && tecla->text().at(0).isPrint());
            if (escribe) {
                if (TabStrip2->currentIndex() == 0)
                    CmbVendedor->setFocus(Qt::TabFocusReason);
                else if (TabStrip2->currentIndex() == 1)
                    Imagenes->CmbImagen->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QWidget::eventFilter(objeto, evento);
    }
    if (!EdicionCatalogo::EsEnter(*evento))
        return QWidget::eventFilter(objeto, evento);
    for (int indice : {int(codigo), int(nombre), int(ciudad)}) {
        if (objeto == Dato[indice]) {
            EnterEn(indice);
            return true;
        }
    }
    return false;
}

void FrmClientes::EnterEn(int indice)
{
    static const std::map<int, int> siguiente{{codigo, nombre}, {nombre, calle}, {ciudad, estado}};
    Dato[siguiente.at(indice)]->setFocus(Qt::TabFocusReason);
    if (m_click)
        return;
    const bool consulta = !m_edicion.Modificando();
    const QString texto = Dato[indice]->text();
    switch (indice) {
    case codigo:
        if (consulta)
            LlenarGrid(u"SELECT * FROM cliente WHERE Codigo_cliente"_s + contiene
                           + u" ORDER BY Codigo_cliente"_s,
                       {texto});
        if (Dato[nombre]->text().isEmpty())
            MostrarCodigo(texto);
        break;
    case nombre:
        if (consulta)
            LlenarGrid(u"SELECT * FROM cliente WHERE Nombre_cliente"_s + contiene
                           + u" ORDER BY Nombre_cliente"_s,
                       {texto});
        break;
    case ciudad:
        if (consulta && LeerNumero(texto))
            LlenarGrid(u"SELECT * FROM cliente WHERE Ciudad"_s + contiene + u" AND Nombre_cliente"_s
                           + contiene + u" ORDER BY Ciudad"_s,
                       {texto, Dato[nombre]->text()});
        break;
    default: break;
    }
}

void FrmClientes::OlvidarEdiciones()
{
    m_editadas = EstadisticasCliente{};
}

void FrmClientes::Borrar_datos()
{
    m_click = 1;
    m_pactualizar.clear();
    for (int i = 0; i <= puntos; ++i)
        Dato[i]->clear();
    Dato[numero]->setText(u"0"_s);
    Dato[cp]->setText(u"0"_s);
    for (int i : {credito, ejercido, record, puntos})
        Dato[i]->setText(TextoImporte(0));
    Fecha->setDate(QDate::currentDate());
    for (QComboBox* lista : {CmbRuta, CmbVendedor, CmbCondPago, CmbStatus}) {
        const QSignalBlocker bloqueo(lista);
        lista->setCurrentIndex(-1);
    }
    CmbFormaPago->setCurrentIndex(-1);
    CmbFormaPago->setEditText(u"Efectivo"_s);
    TxtNoCuenta->clear();
    Imagenes->Borrar();
    OlvidarEdiciones();
    m_click = 0;
}

void FrmClientes::LlenarCombos(int lista)
{
    struct Relleno
    {
        QComboBox* caja;
        QString sql;
        QString crear;
    };
    const Relleno relleno = lista == rutas
        ? Relleno{CmbRuta, u"SELECT Nombre_ruta FROM ruta"_s, CrearRuta}
        : lista == vendedores
        ? Relleno{CmbVendedor, u"SELECT Codigo_vendedor FROM vendedor"_s, CrearVendedor}
        : Relleno{CmbCondPago, u"SELECT Codigo_cond FROM CondPago"_s, CrearCondicion};
    EdicionCatalogo::LlenarLista(*relleno.caja, relleno.sql, relleno.crear);
}

QStringList FrmClientes::ValoresGrid(const DatosCliente& d) const
{
    return {d.Codigo_cliente,
            d.Nombre_cliente,
            d.Calle + u" # "_s + Dato[numero]->text(),
            d.Telefono,
            d.Ciudad,
            d.Vendedor,
            d.Rfc};
}

void FrmClientes::LlenarGrid(const QString& sql, const QVariantList& valores)
{
    ConjuntoDatos filas = ConsultarDatos(sql, valores);
    if (!filas.Abierto() || filas.NumeroRegistros() == 0)
        return;
    if (filas.NumeroRegistros() == 1) {
        filas.MoverPrimero();
        const DatosCliente datos = Clientes::Leer(filas);
        // A listing carries no picture: it is read by the code.
        MostrarCliente(datos, m_fotos.Leer(datos.Codigo_cliente));
    }
    // By position: the columns of `cliente` in table order.
    m_edicion.Listar(*Grid, *Modelo, filas, [](const EdicionCatalogo::TextoColumna& texto) {
        return QStringList{texto(0), texto(1), texto(2), texto(10), texto(4), texto(6), texto(9)};
    });
}

void FrmClientes::MostrarCliente(const DatosCliente& d, const std::optional<QByteArray>& imagen)
{
    m_click = 1;
    m_pactualizar = d.Codigo_cliente;
    Dato[codigo]->setText(d.Codigo_cliente);
    Dato[nombre]->setText(d.Nombre_cliente);
    Dato[calle]->setText(d.Calle);
    Dato[cp]->setText(d.Cp);
    Dato[ciudad]->setText(d.Ciudad);
    Dato[estado]->setText(d.Estado);
    Dato[telefono]->setText(d.Telefono);
    Dato[rfc]->setText(d.Rfc);
    Dato[observaciones]->setText(d.Observaciones);
    Dato[entreCalles]->setText(d.EntreCalles);
    Dato[colonia]->setText(d.Colonia);
    Dato[delegacion]->setText(d.Delegacion);
    Dato[regIeps]->setText(d.RegIeps);
    Dato[correo]->setText(d.Email);
    const auto elegir = [](QComboBox* lista, const QString& valor, const QString& crear) {
        const QSignalBlocker bloqueo(lista);
        const int entrada = lista->findText(valor, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The creation entry is nothing a customer can hold.
        lista->setCurrentIndex(lista->itemText(entrada) == crear ? -1 : entrada);
    };
    elegir(CmbRuta, d.Ruta, CrearRuta);
    elegir(CmbVendedor, d.Vendedor, CrearVendedor);
    elegir(CmbCondPago, d.CondPago, CrearCondicion);
    {
        const QSignalBlocker bloqueo(CmbStatus);
        CmbStatus->setCurrentIndex(
            d.Actividad >= 0 && d.Actividad < CmbStatus->count() ? d.Actividad : -1);
    }
    CmbFormaPago->setCurrentIndex(-1);
    CmbFormaPago->setEditText(d.FormaPago);
    TxtNoCuenta->setText(d.NumeroCuenta);
    Dato[credito]->setText(TextoImporte(d.Credito));
    Dato[ejercido]->setText(TextoImporte(d.Ejercido));
    Dato[record]->setText(TextoImporte(d.Record));
    Dato[puntos]->setText(TextoImporte(d.Puntos));
    Dato[aumento]->setText(TextoPorcentaje(d.Aumento));
    Dato[ventas]->setText(TextoPorcentaje(d.Ventas));
    // An unreadable date shows today; it is written back only when the user changes it.
    Fecha->setDate(d.Ult_compra.isValid() ? d.Ult_compra : QDate::currentDate());
    MostrarFotoCliente(*Imagenes, imagen);
    OlvidarEdiciones();
    m_click = 0;
}

bool FrmClientes::MostrarCodigo(const QString& clave)
{
    const std::optional<std::optional<FichaCliente>> leido = m_clientes.CargarFicha(clave);
    if (!leido || !*leido)
        return false;
    const FichaCliente& ficha = **leido;
    MostrarCliente(ficha.datos, ficha.imagen ? ficha.imagen : std::optional<QByteArray>());
    return true;
}

void FrmClientes::Grid_EnterCell(int fila)
{
    MostrarCodigo(Modelo->Texto(fila, 1));
}

void FrmClientes::CrearEntrada(int lista, int indice)
{
    QComboBox* caja = lista == rutas ? CmbRuta : lista == vendedores ? CmbVendedor : CmbCondPago;
    const QString crear = lista == rutas ? CrearRuta
        : lista == vendedores            ? CrearVendedor
                                         : CrearCondicion;
    if (indice < 0 || caja->itemText(indice) != crear)
        return;
    if (lista == condiciones
        && !VerificarPermiso(Permiso(&clsPermisosDocumentos::Consultar, true),
                             u"CondicionConsultar"_s))
        return;
    modModulo::EstadoDialogo = modoDialogo;
    RegistroVentanas::Abrir(lista == rutas            ? u"FrmRutas"_s
                                : lista == vendedores ? u"FrmVendedores"_s
                                                      : u"FrmCondPago"_s);
    const bool creada = modModulo::EstadoDialogo == aceptado;
    if (creada) {
        modModulo::EstadoDialogo = 0;
        LlenarCombos(lista);
    }
    const QSignalBlocker bloqueo(caja);
    caja->setCurrentIndex(creada && caja->count() >= 2 ? caja->count() - 2 : -1);
}

void FrmClientes::CmdCapturaHuella_Click()
{
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Modificar), u"ClienteModificar"_s))
        return;
    modModulo::ParametroDialogo1 = m_pactualizar;
    modModulo::ParametroDialogo2 = u"cliente"_s;
    RegistroVentanas::Abrir(u"FrmCapturaHuella"_s);
}

std::optional<Rechazo> FrmClientes::Dato_LostFocus(int indice)
{
    m_edicion.SalirDeCampo(indice);
    if (!EsNumerico(indice))
        return std::nullopt;
    const QString texto = Dato[indice]->text().trimmed();
    const std::optional<double> valor = texto.isEmpty() ? 0.0 : LeerNumero(texto);
    if (!valor || !std::isfinite(*valor)) {
        m_edicion.Rechazar(indice);
        return Rechazo{TextoCampoNumerico, indice};
    }
    m_click = 1;
    if (indice == cp)
        Dato[indice]->setText(CpDeCampo(texto.isEmpty() ? u"0"_s : texto));
    else if (EsImporte(indice))
        Dato[indice]->setText(TextoImporte(*valor));
    else
        Dato[indice]->setText(TextoPorcentaje(*valor));
    m_click = 0;
    return std::nullopt;
}

bool FrmClientes::CampoEnCursoValido()
{
    const QWidget* foco = QApplication::focusWidget();
    for (int indice = 0; indice < int(Dato.size()); ++indice)
        if (EsNumerico(indice) && foco == Dato[indice])
            return m_enlace->SalirDe(indice);
    return true;
}

DatosCliente FrmClientes::LeerCampos() const
{
    const auto elegido = [](const QComboBox* lista, const QString& crear) {
        return lista->currentIndex() >= 0 && lista->currentText() != crear ? lista->currentText()
                                                                           : QString();
    };
    DatosCliente d;
    d.Codigo_cliente = Dato[codigo]->text();
    d.Nombre_cliente = Dato[nombre]->text();
    d.Calle = Dato[calle]->text();
    d.Cp = CpDeCampo(Dato[cp]->text());
    d.Ciudad = Dato[ciudad]->text();
    d.Estado = Dato[estado]->text();
    d.Vendedor = elegido(CmbVendedor, CrearVendedor);
    d.Ruta = elegido(CmbRuta, CrearRuta);
    d.Record = NumeroDeCampo(Dato[record]->text());
    d.Rfc = Dato[rfc]->text();
    d.Telefono = Dato[telefono]->text();
    d.Ult_compra = Fecha->date();
    d.Ejercido = NumeroDeCampo(Dato[ejercido]->text());
    d.Credito = NumeroDeCampo(Dato[credito]->text());
    d.CondPago = elegido(CmbCondPago, CrearCondicion);
    d.Actividad = CmbStatus->currentIndex();
    d.Observaciones = Dato[observaciones]->text();
    d.Delegacion = Dato[delegacion]->text();
    d.Colonia = Dato[colonia]->text();
    d.EntreCalles = Dato[entreCalles]->text();
    d.RegIeps = Dato[regIeps]->text();
    d.Email = Dato[correo]->text();
    d.Puntos = NumeroDeCampo(Dato[puntos]->text());
    d.Aumento = NumeroDeCampo(Dato[aumento]->text());
    d.Ventas = NumeroDeCampo(Dato[ventas]->text());
    d.FormaPago = CmbFormaPago->currentText();
    d.NumeroCuenta = TxtNoCuenta->text();
    return d;
}

void FrmClientes::Avisar(const QString& texto, int foco, bool error)
{
    MsgBox(texto, Botones::Aceptar, error ? Icono::Critico : Icono::Advertencia, u"Aviso"_s);
    Dato[foco]->setFocus(Qt::OtherFocusReason);
    if (error)
        Dato[foco]->selectAll();
}

bool FrmClientes::CamposRequeridos()
{
    if (Dato[codigo]->text().isEmpty()) {
        Avisar(textoSinCodigo, codigo, false);
        return false;
    }
    if (Dato[nombre]->text().isEmpty()) {
        Avisar(textoSinNombre, nombre, false);
        return false;
    }
    return true;
}

void FrmClientes::Nuevo()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Crear), u"ClienteCrear"_s))
        return;
    const std::optional<bool> existe = m_clientes.ExisteCodigo(Dato[codigo]->text());
    if (!existe)
        return; // the executor has reported it
    if (*existe) {
        Avisar(textoExiste, codigo);
        return;
    }
    const std::optional<bool> parecido = m_clientes.NombreContenido(Dato[nombre]->text());
    if (!parecido)
        return;
    if (*parecido) {
        Avisar(textoNombreExiste, nombre);
        return;
    }
    if (!CamposRequeridos())
        return;
    if (MsgBox(textoConfirmar, Botones::SiNo, Icono::Pregunta, u"Aviso"_s) != Respuesta::Si)
        return;
    const DatosCliente datos = LeerCampos();
    // The JPEG is made before anything is written; a failed conversion has said so.
    const std::optional<QByteArray> foto = BytesFotoCliente(*Imagenes, true);
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        return bool(m_clientes.Insertar(datos))
            && GuardarFotoCliente(m_fotos, datos.Codigo_cliente, foto);
    });
    if (!resultado) {
        // Nothing was stored: no row, and the typed fields stay for another try.
        if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(textoExiste, codigo);
        return;
    }
    Modelo->InsertarArriba(ValoresGrid(datos));
    Borrar_datos();
    Dato[codigo]->setFocus(Qt::OtherFocusReason);
}

void FrmClientes::Modificar()
{
    if (!CampoEnCursoValido())
        return;
    const QString clave = Dato[codigo]->text();
    const std::optional<std::optional<FichaCliente>> leido = m_clientes.CargarFicha(clave);
    if (!leido)
        return;
    if (!*leido) {
        Avisar(textoNoElegido, codigo, false);
        return;
    }
    // Another customer's code typed over the shown one: show the customer that is edited,
    // so its save cannot carry the other one's data.
    if (clave != m_pactualizar)
        MostrarCliente((*leido)->datos, (*leido)->imagen);
    m_pactualizar = clave;
    m_edicion.EntrarEdicion(clave);
}

void FrmClientes::Guardar()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Modificar), u"ClienteModificar"_s))
        return;
    if (!CamposRequeridos())
        return;
    // Only a customer that is shown and still stored can be saved over.
    const std::optional<bool> guardado = m_pactualizar.isEmpty()
        ? std::optional<bool>(false)
        : m_clientes.ExisteCodigo(m_pactualizar);
    if (!guardado)
        return;
    if (!*guardado) {
        Avisar(textoNoElegido, codigo, false);
        return;
    }
    const QString nuevoCodigo = Dato[codigo]->text();
    if (nuevoCodigo != m_pactualizar) {
        const std::optional<bool> tomado = m_clientes.ExisteCodigo(nuevoCodigo);
        if (!tomado)
            return;
        if (*tomado) {
            Avisar(textoExiste, codigo);
            return;
        }
    }
    const DatosCliente datos = LeerCampos();
    const std::optional<QByteArray> foto = BytesFotoCliente(*Imagenes, false);
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        return bool(m_clientes.Modificar(datos, m_pactualizar, m_editadas))
            && GuardarFotoCliente(m_fotos, nuevoCodigo, foto);
    });
    if (!resultado) {
        if (m_clientes.NoExistia())
            Avisar(textoNoElegido, codigo, false);
        else if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(textoExiste, codigo);
        return;
    }
    Modelo->RefrescarFila(m_pactualizar, ValoresGrid(datos));
    Borrar_datos();
    m_edicion.VolverAConsulta();
}

void FrmClientes::Cancelar()
{
    if (!m_edicion.ConfirmarCancelar(textoCancelarEdicion, textoCancelarNuevo))
        return;
    EdicionCatalogo::HabilitarAlta();
    Borrar_datos();
    LlenarGrid(consultaTodos);
    m_edicion.VolverAConsulta();
}

void FrmClientes::Eliminar()
{
    if (!CampoEnCursoValido())
        return;
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Eliminar), u"ClienteEliminar"_s))
        return;
    const QString clave = Dato[codigo]->text();
    const std::optional<bool> existe = m_clientes.ExisteCodigo(clave);
    if (existe && !*existe) {
        MsgBox(textoNoExiste, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
    } else if (existe
               && MsgBox(textoEliminar, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
                   == Respuesta::Si) {
        const ResultadoTransaccion resultado = m_clientes.Eliminar(clave);
        if (!resultado && m_clientes.NoExistia())
            MsgBox(textoNoExiste, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        if (resultado)
            Modelo->QuitarCodigo(clave);
    }
    Borrar_datos();
    if (Modelo->rowCount() < 2)
        LlenarGrid(consultaInicial);
}

void FrmClientes::Busqueda()
{
    modModulo::EstadoDialogo = modoDialogo;
    RegistroVentanas::Abrir(u"FrmBuscaCliente"_s);
    if (modModulo::EstadoDialogo != aceptado)
        return;
    Dato[codigo]->setText(modModulo::ParametroDialogo1);
    Dato[codigo]->setFocus(Qt::OtherFocusReason);
    EnterEn(codigo);
}

void FrmClientes::Registro()
{
    if (!VerificarPermiso(Permiso(&clsPermisosDocumentos::Crear), u"ClienteCrear"_s))
        return;
    modModulo::EstadoDialogo = modoDialogo;
    RegistroVentanas::Abrir(u"FrmAltaCliente"_s);
    modModulo::OmitirComando = false;
    if (modModulo::EstadoDialogo != aceptado)
        return;
    Dato[codigo]->setText(modModulo::ParametroDialogo1);
    Dato[codigo]->setFocus(Qt::OtherFocusReason);
    EnterEn(codigo);
}
