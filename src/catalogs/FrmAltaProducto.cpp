#include "catalogs/FrmAltaProducto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "catalogs/ControlesCatalogo.h"
#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/EstiloCeros.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/SiguienteCodigo.h"
#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/db/Like.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
const QString textoCodigoEnUso = u"El Código ya existe, elige otro"_s;
const QString textoBarrasEnUso = u"El Código de barras ya existe, elige otro"_s;
const QString textoDescendentes = u"Los porcentajes no pueden ser descendentes"_s;
const QString textoAgregar = u"Se agregará este producto nuevo, ¿deseas continuar?"_s;
const QString textoNoGuardado = u"No se pudo guardar el producto; no se cambió nada."_s;
const QString textoDesconocido =
    u"Se perdió la conexión al guardar y no se sabe si el producto quedó guardado. Búscalo "
    "antes de guardarlo otra vez."_s;

constexpr int modoCatalogo = 11;
constexpr int modoClientes = 18;
constexpr int tabGeneral = 1;
constexpr int tabPrecios = 2;

const QStringList categorias = {u"Producto"_s,           u"Servicio"_s,       u"Insumo"_s,
                                u"Materia Prima"_s,      u"Prod. Primario"_s, u"Prod. Secundario"_s,
                                u"Equipo y Accesorios"_s};
const QString columnasClasificacion[] = {u"Grupo_producto"_s, u"Tipo_producto"_s,
                                         u"Clase_producto"_s, u"SubTipo_producto"_s,
                                         u"SubClase_producto"_s};

enum class Inicial
{
    Vacio,
    Cantidad0, // 0 with `DecCant`
    Cantidad1, // 1 with `DecCant`
    Dinero,    // 0 with `DecMoneda`
    Porcentaje,
    Cero, // "0" unformatted
};

struct CampoAlta
{
    int indice;
    int tab;
    QString etiqueta;
    int limite;
    Inicial inicial;
};

const CampoAlta campos[] = {
    {0, 1, u"Cod. de Barras:"_s, 18, Inicial::Vacio},
    {1, 1, u"Nombre:"_s, 70, Inicial::Vacio},
    {2, 1, u"Existencias:"_s, 0, Inicial::Cantidad0},
    {3, 1, u"Exist. :"_s, 0, Inicial::Cantidad0},
    {5, 1, u"Precio 5:  $"_s, 0, Inicial::Dinero},
    {7, 2, u"Precio 1 (Costo):       $"_s, 0, Inicial::Dinero},
    {9, 2, u"Precio 2:                   $"_s, 0, Inicial::Dinero},
    {8, 2, u"%"_s, 0, Inicial::Porcentaje},
    {11, 2, u"Precio 3:                   $"_s, 0, Inicial::Dinero},
    {10, 2, u"%"_s, 0, Inicial::Porcentaje},
    {13, 2, u"Precio 4:                   $"_s, 0, Inicial::Dinero},
    {12, 2, u"%"_s, 0, Inicial::Porcentaje},
    {15, 2, u"Precio 5:                   $"_s, 0, Inicial::Dinero},
    {14, 2, u"%"_s, 0, Inicial::Porcentaje},
    {4, 4, u"U. Medida :"_s, 0, Inicial::Cantidad1},
    {6, 4, u"Cont. / Unid. :"_s, 0, Inicial::Cantidad1},
    {16, 4, u"Tipo de Unid. :"_s, 0, Inicial::Vacio},
    {17, 4, u"Ubicación :"_s, 0, Inicial::Vacio},
    {18, 4, u"Min. Seguridad :"_s, 0, Inicial::Cantidad1},
    {23, 4, u"Maximos:"_s, 0, Inicial::Cantidad1},
    {24, 4, u"Punto Reorden :"_s, 0, Inicial::Cantidad1},
    {25, 4, u"Min. Compra :"_s, 0, Inicial::Cantidad1},
    {19, 4, u"Desc. %"_s, 0, Inicial::Porcentaje},
    {20, 4, u"Puntos :"_s, 0, Inicial::Cero},
};

bool EsTexto(int indice)
{
    return indice == 0 || indice == 1 || indice == 16 || indice == 17;
}

double Numero(const QString& texto)
{
    return LeerNumero(texto).value_or(0);
}

bool EsEnter(const QKeyEvent* tecla)
{
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
        && !tecla->modifiers().testFlag(Qt::ShiftModifier);
}

void Enfocar(QWidget* control)
{
    control->setFocus(Qt::OtherFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    else if (auto* linea = qobject_cast<QLineEdit*>(control))
        linea->selectAll();
}

} // namespace

FrmAltaProducto::FrmAltaProducto(Conexion& conexion, QWidget* parent)
    : QDialog(parent)
    , m_conexion(conexion)
    , m_productos(conexion)
    , m_fotos(conexion)
    , m_modo(modModulo::EstadoDialogo)
{
    ComoDialogo(this, parent);
    setObjectName(u"FrmAltaProducto"_s);
    setWindowTitle(u"Registro Rápido de Productos"_s);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    ConstruirControles();
    Abrir();
}

FrmAltaProducto::~FrmAltaProducto() = default;

void FrmAltaProducto::Mostrar()
{
    if (!modModulo::Conexion)
        return;
    FrmAltaProducto dialogo(*modModulo::Conexion, DuenoDeDialogos());
    dialogo.exec();
}

void FrmAltaProducto::ConstruirControles()
{
    m_enlace = new EnlaceCampos(this);
    m_enlace->PonerOmision(m_omitir);
    m_reglas.emplace(ReglasProducto::Perfil::RegistroRapido, *m_enlace, m_omitir);
    m_enlace->PonerRegla([this](int indice) { return m_reglas->Salir(indice); });
    m_enlace->PonerCambio([this](int indice) { m_reglas->Cambio(indice); });

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(u"TabStrip1"_s);
    for (const QString& tab :
         {u"General"_s, u"Precios"_s, u"Clasificaciones"_s, u"Especificaciones"_s, u"Imagenes"_s})
        TabStrip1->addTab(tab);
    TabStrip1->setFocusPolicy(Qt::NoFocus);
    connect(TabStrip1, &QTabBar::currentChanged, this,
            [this](int indice) { MostrarMarco(indice + 1); });

    const QString titulos[] = {u"Datos Generales del Producto"_s, u"Precios del Producto"_s,
                               u"Clasificacion del Producto"_s, u"Especificaciones del Producto"_s,
                               u"Imagenes del Producto"_s};
    std::array<QGridLayout*, 6> rejillas{};
    std::array<int, 6> filas{};
    auto* pila = new QWidget(this);
    auto* capas = new QGridLayout(pila);
    capas->setContentsMargins(0, 0, 0, 0);
    for (int tab = 1; tab <= 5; ++tab) {
        Frame1[tab] = new QGroupBox(titulos[tab - 1], pila);
        Frame1[tab]->setObjectName(u"Frame1_%1"_s.arg(tab));
        rejillas[tab] = new QGridLayout(Frame1[tab]);
        rejillas[tab]->setVerticalSpacing(3);
        capas->addWidget(Frame1[tab], 0, 0);
    }

    const auto fila = [&](int tab, const QString& etiqueta, QWidget* control) {
        auto* rotulo = new QLabel(etiqueta, Frame1[tab]);
        control->setParent(Frame1[tab]);
        rejillas[tab]->addWidget(rotulo, filas[tab], 0);
        rejillas[tab]->addWidget(control, filas[tab], 1, 1, 3);
        ++filas[tab];
        return rotulo;
    };
    const auto combo = [this](const QString& nombre, bool editable) {
        return ListaCatalogo(this, nombre, editable);
    };

    CmbCodigo = combo(u"CmbCodigo"_s, true);
    fila(1, u"Código:"_s, CmbCodigo);
    m_enlace->AgregarControl(ReglasProducto::CmbCodigo, CmbCodigo);
    // After the binder's filter, so this one sees Enter first, wherever the key arrives.
    CmbCodigo->installEventFilter(this);
    CmbCodigo->lineEdit()->installEventFilter(this);

    for (const CampoAlta& campo : campos) {
        QWidget* caja = nullptr;
        if (campo.indice == 1) {
            auto* nombre = TextoLimitado(this, campo.limite);
            nombre->setFixedHeight(nombre->fontMetrics().lineSpacing() * 3);
            caja = nombre;
        } else {
            auto* linea = new QLineEdit(this);
            if (campo.limite > 0)
                linea->setMaxLength(campo.limite);
            caja = linea;
        }
        caja->setObjectName(u"Dato%1"_s.arg(campo.indice));
        Dato[campo.indice] = caja;
        m_enlace->AgregarDato(campo.indice, caja);

        const bool porcentaje =
            campo.tab == tabPrecios && campo.indice % 2 == 0 && campo.indice != 0;
        if (porcentaje) {
            // Beside its price: the markup, "%", and for prices 2 to 4 the threshold.
            const int renglon = filas[tabPrecios] - 1;
            caja->setParent(Frame1[tabPrecios]);
            rejillas[tabPrecios]->removeWidget(Dato[campo.indice + 1]);
            rejillas[tabPrecios]->addWidget(Dato[campo.indice + 1], renglon, 1);
            rejillas[tabPrecios]->addWidget(caja, renglon, 2);
            EtiquetaDato[campo.indice] = new QLabel(campo.etiqueta, Frame1[tabPrecios]);
            rejillas[tabPrecios]->addWidget(EtiquetaDato[campo.indice], renglon, 3);
            if (campo.indice <= 12) {
                const int i = campo.indice / 2 - 4;
                TxtOtorgar[i] = new QLineEdit(Frame1[tabPrecios]);
                TxtOtorgar[i]->setObjectName(u"TxtOtorgarP%1"_s.arg(i + 2));
                TxtOtorgar[i]->setToolTip(
                    u"Si quieres aplicar el Precio %1 a partir de una "
                    "cantidad de articulos vendidos en la nota de venta."_s.arg(i + 2));
                rejillas[tabPrecios]->addWidget(TxtOtorgar[i], renglon, 4);
            }
        } else {
            EtiquetaDato[campo.indice] = fila(campo.tab, campo.etiqueta, caja);
        }

        if (campo.indice == 3) {
            CmbIva = combo(u"CmbIva"_s, true);
            fila(1, u"I.V.A. :"_s, CmbIva);
            CmbIeps = combo(u"CmbIeps"_s, true);
            fila(1, u"I.E.P.S."_s, CmbIeps);
        } else if (campo.indice == 5) {
            ChkVenderFracciones = new QCheckBox(u"Se puede dividir"_s, this);
            ChkVenderFracciones->setObjectName(u"ChkVenderFracciones"_s);
            fila(1, QString(), ChkVenderFracciones);
        } else if (campo.indice == 25) {
            CmbOfertado = combo(u"CmbOfertado"_s, false);
            CmbOfertado->addItems({u"No"_s, u"Si"_s});
            fila(4, u"Ofertado:"_s, CmbOfertado);
        }
    }
    TxtDescripcionAvanzada = new QPlainTextEdit(this);
    TxtDescripcionAvanzada->setObjectName(u"TxtDescripcionAvanzada"_s);
    TxtDescripcionAvanzada->setTabChangesFocus(true);
    TxtDescripcionAvanzada->setToolTip(
        u"Aqui podrás poner una descripcion extensa del producto."_s);
    TxtDescripcionAvanzada->setFixedHeight(TxtDescripcionAvanzada->fontMetrics().lineSpacing() * 4);
    fila(4, u"Descripcion Avanzada:"_s, TxtDescripcionAvanzada);

    CmbCategoria = combo(u"CmbCategoria"_s, true);
    fila(3, u"Categoria:"_s, CmbCategoria);
    const std::array<std::pair<QComboBox**, QString>, 5> clasificaciones{{
        {&CmbGrupo, u"Grupo:"_s},
        {&CmbTipo, u"Tipo:"_s},
        {&CmbClase, u"Clase:"_s},
        {&CmbSubtipo, u"Sub-Tipo:"_s},
        {&CmbSubClase, u"Sub-Clase:"_s},
    }};
    const QString nombres[] = {u"CmbGrupo"_s, u"CmbTipo"_s, u"CmbClase"_s, u"CmbSubtipo"_s,
                               u"CmbSubClase"_s};
    for (int i = 0; i < 5; ++i) {
        *clasificaciones[i].first = combo(nombres[i], true);
        fila(3, clasificaciones[i].second, *clasificaciones[i].first);
        m_enlace->AgregarControl(ReglasProducto::CmbGrupo + i, *clasificaciones[i].first);
    }

    ConstruirImagenes(Frame1[5]);
    for (int tab = 1; tab <= 5; ++tab)
        rejillas[tab]->setRowStretch(filas[tab], 1);

    // Made after the boxes that use it, so it is deleted after them.
    m_estiloCeros = new EstiloCeros;
    m_estiloCeros->setParent(this);

    CmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    // Enter moves between the boxes: no button is the default one. Esc still cancels.
    for (QPushButton* boton : {CmdAceptar, CmdCancelar}) {
        boton->setAutoDefault(false);
        boton->setDefault(false);
    }
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmAltaProducto::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // Every page in the same place, the strip and the pile as large as the largest page.
    QSize mayor;
    for (int tab = 1; tab <= 5; ++tab)
        mayor = mayor.expandedTo(Frame1[tab]->sizeHint());
    pila->setFixedSize(mayor);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* general = new QVBoxLayout(this);
    general->addWidget(TabStrip1);
    general->addWidget(pila);
    general->addLayout(botones);
    general->setSizeConstraint(QLayout::SetFixedSize);

    MostrarMarco(tabGeneral);
}

void FrmAltaProducto::ConstruirImagenes(QGroupBox* marco)
{
    // The viewer and the capture window take any mode but 11 and 18 as this dialog's.
    const qint16 modoImagenes =
        m_modo == modoCatalogo || m_modo == modoClientes ? 0 : qint16(m_modo);
    Imagenes = new RanurasImagen(marco, modoImagenes);
    Imagenes->PonerModoAlVolver(qint16(m_modo));
    Imagenes->PonerCaptura(
        [this](RanurasImagen& ranuras) { FrmCapturaImagen::Mostrar(ranuras, this); });

    auto* rejilla = qobject_cast<QGridLayout*>(marco->layout());
    auto* miniaturas = new QHBoxLayout;
    miniaturas->setSpacing(4);
    for (int i = 1; i <= RanurasImagen::ranuras; ++i) {
        Imagenes->Img1[i]->setFixedSize(56, 56);
        miniaturas->addWidget(Imagenes->Img1[i]);
    }
    miniaturas->addStretch(1);
    rejilla->addLayout(miniaturas, 0, 0, 1, 2);
    Imagenes->Img2->setFixedSize(150, 170);
    Imagenes->Img2->setFrameStyle(QFrame::Box | QFrame::Plain);
    rejilla->addWidget(Imagenes->Img2, 1, 1, 2, 1);

    auto* agregar = new QGroupBox(u"Agregar o Cambiar Imagen"_s, marco);
    agregar->setObjectName(u"Frame1_0"_s);
    auto* controles = new QGridLayout(agregar);
    Imagenes->CmbImagen->setParent(agregar);
    Imagenes->TxtIntervalo->setParent(agregar);
    Imagenes->CmdEliminar->setParent(agregar);
    controles->addWidget(Imagenes->CmbImagen, 0, 0, 1, 2);
    controles->addWidget(new QLabel(u"Intervalo :"_s, agregar), 1, 0);
    controles->addWidget(Imagenes->TxtIntervalo, 1, 1);
    controles->addWidget(Imagenes->CmdEliminar, 2, 0, 1, 2);
    rejilla->addWidget(agregar, 1, 0);
}

void FrmAltaProducto::EncadenarEnter()
{
    const auto a = [this](int desde, QWidget* hacia) { m_enlace->Enter(Dato[desde], hacia); };
    for (int i : {0, 1, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 23, 24})
        a(i, Dato[i + 1]);
    const bool existencias = modModulo::UsuarioActual && modModulo::UsuarioActual->Existencias != 0;
    a(2, existencias ? Dato[3] : static_cast<QWidget*>(CmbIva));
    a(3, CmbIva);
    m_enlace->Enter(CmbIva, CmbIeps);
    m_enlace->Enter(CmbIeps, Dato[5]);
    a(4, Dato[6]);
    a(6, Dato[16]);
    a(25, CmbOfertado);
    m_enlace->Enter(CmbOfertado, Dato[19]);
    for (QWidget* desde : {Dato[5], Dato[15], Dato[20], static_cast<QWidget*>(CmbSubClase),
                           static_cast<QWidget*>(Imagenes->TxtIntervalo)})
        m_enlace->Enter(desde, CmdAceptar);
    m_enlace->Enter(CmbGrupo, CmbTipo);
    m_enlace->Enter(CmbTipo, CmbClase);
    m_enlace->Enter(CmbClase, CmbSubtipo);
    m_enlace->Enter(CmbSubtipo, CmbSubClase);
    m_enlace->Enter(Imagenes->CmbImagen, Imagenes->TxtIntervalo);
}

void FrmAltaProducto::Abrir()
{
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    // 1.
    if (!usuario || usuario->Existencias == 0) {
        Dato[3]->hide();
        EtiquetaDato[3]->hide();
    }
    EncadenarEnter();
    // 2 and 3.
    const int cant = modModulo::DecCant;
    for (const CampoAlta& campo : campos) {
        QString texto;
        switch (campo.inicial) {
        case Inicial::Vacio: break;
        case Inicial::Cantidad0: texto = FormatoNumero(0, cant); break;
        case Inicial::Cantidad1: texto = FormatoNumero(1, cant); break;
        case Inicial::Dinero: texto = FormatoNumero(0, modModulo::DecMoneda); break;
        case Inicial::Porcentaje: texto = FormatoNumero(0, modModulo::DecPorc); break;
        case Inicial::Cero: texto = u"0"_s; break;
        }
        m_enlace->PonerTexto(campo.indice, texto);
    }
    m_enlace->PonerTexto(1, modModulo::ParametroDialogo2);
    for (QLineEdit* otorgar : TxtOtorgar)
        otorgar->setText(FormatoNumero(0, cant));
    CmbIva->setEditText(modModulo::Iva);
    CmbIeps->setEditText(modModulo::Ieps);
    if (!usuario || usuario->Costos == 0) {
        // Masked, the box keeps its true text, so the product gets the cost as typed.
        auto* costo = static_cast<QLineEdit*>(Dato[7]);
        costo->setStyle(m_estiloCeros);
        costo->setEchoMode(QLineEdit::Password);
    }
    // 4.
    for (int selector = 1; selector <= 6; ++selector)
        ListarClasificaciones(selector);
    CmbCategoria->setCurrentIndex(0);
    // 5.
    ListarCodigos(u"SELECT Codigo_producto FROM producto ORDER BY Codigo_producto DESC LIMIT 1"_s);
    if (CmbCodigo->count() > 0) {
        CmbCodigo->setItemText(0, SiguienteCodigo(CmbCodigo->itemText(0)));
        CmbCodigo->setCurrentIndex(0);
    }
    // 6.
    CmbOfertado->setCurrentIndex(0);
    if (const std::optional<QString> intervalo = BuscarDato(u"IntervaloFotos"_s))
        Imagenes->TxtIntervalo->setText(*intervalo);
    // 7.
    modModulo::ValorDialogo2 = 0;
    modModulo::ParametroDialogo1.clear();
    m_enlace->DejarDeEscribir();
}

void FrmAltaProducto::ListarCodigos(const QString& sql, const QVariantList& valores)
{
    const bool bien = EjecutarConsulta(m_conexion, m_rs, sql, valores);
    if (!bien || m_rs.Eof()) {
        m_rs.Cerrar();
        return;
    }
    QStringList codigos;
    for (const QVariantList& fila : m_rs.Filas())
        codigos << fila.value(0).toString();
    m_rs.Cerrar();
    const QString texto = CmbCodigo->currentText();
    const QSignalBlocker bloqueo(CmbCodigo);
    CmbCodigo->clear();
    CmbCodigo->addItems(codigos);
    CmbCodigo->setCurrentIndex(-1);
    CmbCodigo->setEditText(texto);
}

void FrmAltaProducto::ListarClasificaciones(int selector)
{
    if (selector == 6) {
        CmbCategoria->clear();
        CmbCategoria->addItems(categorias);
        return;
    }
    if (selector < 1 || selector > 5)
        return;
    QComboBox* combos[] = {CmbGrupo, CmbTipo, CmbClase, CmbSubtipo, CmbSubClase};
    QComboBox* combo = combos[selector - 1];
    const QString& columna = columnasClasificacion[selector - 1];
    combo->clear();
    // The column is one of five fixed names, never typed text.
    if (EjecutarConsulta(m_conexion, m_rs,
                         u"SELECT DISTINCT "_s + columna + u" FROM Producto ORDER BY "_s
                             + columna)) {
        for (const QVariantList& fila : m_rs.Filas())
            if (!fila.value(0).isNull())
                combo->addItem(fila.value(0).toString());
    }
    m_rs.Cerrar();
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void FrmAltaProducto::CmbCodigo_Enter()
{
    const QString codigo = CmbCodigo->currentText();
    if (!codigo.isEmpty())
        ListarCodigos(u"SELECT Codigo_producto FROM producto WHERE Codigo_producto"_s + FormaLike
                          + u" ORDER BY Codigo_producto"_s,
                      {PatronContiene(codigo)});
    Dato[0]->setFocus(Qt::OtherFocusReason);
    m_enlace->PonerTexto(0, CmbCodigo->currentText());
}

void FrmAltaProducto::MostrarMarco(int tab)
{
    for (int i = 1; i <= 5; ++i) {
        Frame1[i]->setVisible(i == tab);
        Frame1[i]->setEnabled(i == tab);
    }
    const QSignalBlocker bloqueo(TabStrip1);
    TabStrip1->setCurrentIndex(tab - 1);
}

QString FrmAltaProducto::TextoDato(int indice) const
{
    return m_enlace->Texto(indice);
}

void FrmAltaProducto::Avisar(const QString& texto, int tab, QWidget* foco)
{
    MostrarMarco(tab);
    MsgBox(texto, Botones::Aceptar, Icono::Critico, tituloAviso);
    Enfocar(foco);
}

DatosProducto FrmAltaProducto::LeerCampos() const
{
    DatosProducto datos;
    datos.Poner(u"Codigo_producto", CmbCodigo->currentText());
    const std::array<std::pair<int, QString>, 23> columnas{{
        {0, u"C_barras_producto"_s},    {1, u"Nombre_producto"_s},
        {2, u"Existencias_producto"_s}, {3, u"Verificador_producto"_s},
        {4, u"U_medida_producto"_s},    {6, u"Contenido_producto"_s},
        {7, u"P1_producto"_s},          {8, u"Porc2_producto"_s},
        {9, u"P2_producto"_s},          {10, u"Porc3_producto"_s},
        {11, u"P3_producto"_s},         {12, u"Porc4_producto"_s},
        {13, u"P4_producto"_s},         {14, u"Porc5_producto"_s},
        {15, u"P5_producto"_s},         {16, u"T_unidad_producto"_s},
        {17, u"Ubicacion_producto"_s},  {18, u"Min_seguridad_producto"_s},
        {19, u"Descuento_producto"_s},  {20, u"Puntos_producto"_s},
        {23, u"Maximos_producto"_s},    {24, u"Reorden_producto"_s},
        {25, u"Min_Compra_producto"_s},
    }};
    for (const auto& [indice, columna] : columnas) {
        const QString texto = TextoDato(indice);
        datos.Poner(columna, EsTexto(indice) ? QVariant(texto) : QVariant(Numero(texto)));
    }
    const std::array<std::pair<QComboBox*, QString>, 9> combos{{
        {CmbGrupo, u"Grupo_producto"_s},
        {CmbTipo, u"Tipo_producto"_s},
        {CmbClase, u"Clase_producto"_s},
        {CmbSubtipo, u"SubTipo_producto"_s},
        {CmbSubClase, u"SubClase_producto"_s},
        {CmbCategoria, u"Categoria_producto"_s},
        {CmbIva, u"Iva_producto"_s},
        {CmbIeps, u"Ieps_producto"_s},
        {CmbOfertado, u"Oferta_producto"_s},
    }};
    for (const auto& [combo, columna] : combos)
        datos.Poner(columna, combo->currentText());
    // The thresholds have no departure rule: a text that is no number counts as 0.
    for (int i = 0; i < 3; ++i)
        datos.Poner(u"OtorgarP%1"_s.arg(i + 2), Numero(TxtOtorgar[i]->text()));
    datos.Poner(u"DescripcionAvanzada", TxtDescripcionAvanzada->toPlainText());
    datos.Poner(u"VenderFracciones", ChkVenderFracciones->isChecked() ? 1 : 0);
    return datos;
}

QByteArray FrmAltaProducto::PrepararImagen()
{
    const QImage imagen = Imagenes->Imagen(1);
    if (imagen.isNull())
        return {};
    AsegurarCarpeta(CarpetaImagenes());
    const QString bmp = ArchivoImagen(1, u"bmp"_s);
    const QString jpg = ArchivoImagen(1, u"jpg"_s);
    QFile::remove(bmp);
    // A bitmap that cannot be written leaves no file, and the conversion says so.
    if (!imagen.save(bmp, "BMP"))
        QFile::remove(bmp);
    if (!ConvertirBmpAJpg(bmp, jpg))
        return {};
    QFile archivo(jpg);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = archivo.readAll();
    return archivo.error() == QFileDevice::NoError ? bytes : QByteArray();
}

void FrmAltaProducto::CmdAceptar_Click()
{
    const QString codigo = CmbCodigo->currentText();
    // 1.
    switch (m_productos.EnUso(codigo, TextoDato(0))) {
    case UsoCodigo::Libre: break;
    case UsoCodigo::Codigo: Avisar(textoCodigoEnUso, tabGeneral, CmbCodigo); return;
    case UsoCodigo::Barras: Avisar(textoBarrasEnUso, tabGeneral, Dato[0]); return;
    case UsoCodigo::Fallida: return; // the executor reported the failure
    }
    // 2.
    const int porcentajes[] = {8, 10, 12, 14};
    for (int i = 0; i + 1 < 4; ++i)
        if (Numero(TextoDato(porcentajes[i])) > Numero(TextoDato(porcentajes[i + 1]))) {
            Avisar(textoDescendentes, tabPrecios, Dato[porcentajes[i + 1]]);
            return;
        }
    // 3.
    if (MsgBox(textoAgregar, Botones::SiNo, Icono::Pregunta, tituloAviso) != Respuesta::Si)
        return;
    // 4 and 5: the product and its picture, all or nothing.
    const DatosProducto datos = LeerCampos();
    const QByteArray foto = PrepararImagen();
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        return m_productos.Insertar(datos) && (foto.isEmpty() || m_fotos.Reemplazar(codigo, foto));
    });
    if (!resultado) {
        // Another station took the code after the check.
        if (!resultado.Desconocida() && resultado.error.EsLlaveDuplicada())
            Avisar(textoCodigoEnUso, tabGeneral, CmbCodigo);
        else if (resultado.Desconocida())
            MsgBox(textoDesconocido, Botones::Aceptar, Icono::Critico, tituloAviso);
        else
            MsgBox(textoNoGuardado + u"\r\n"_s + resultado.error.Mensaje, Botones::Aceptar,
                   Icono::Critico, tituloAviso);
        return;
    }
    // 6.
    modModulo::ParametroDialogo1 = codigo;
    modModulo::ParametroDialogo2.clear();
    m_reglas->Registrado();
    // 7.
    if (m_modo == modoCatalogo) {
        MostrarMarco(tabGeneral);
        CmbCodigo->setEditText(SiguienteCodigo(codigo));
        Enfocar(CmbCodigo);
        return;
    }
    modModulo::EstadoDialogo = 1;
    accept();
}

void FrmAltaProducto::done(int resultado)
{
    if (modModulo::EstadoDialogo != 1)
        modModulo::EstadoDialogo = 0;
    QDialog::done(resultado);
}

bool FrmAltaProducto::eventFilter(QObject* objeto, QEvent* evento)
{
    if ((objeto == CmbCodigo || objeto == CmbCodigo->lineEdit())
        && evento->type() == QEvent::KeyPress && EsEnter(static_cast<QKeyEvent*>(evento))) {
        CmbCodigo_Enter();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
