/*
 * Builds and runs the modal editor of one print-format row. The constructor lays out the controls
 * and then fills them from the globals `ParametroDialogo1` to `ParametroDialogo3`, so the opener
 * must set these before it creates the dialog. Accepting parses the number boxes, gathers
 * everything into one `FilaImpresion` and hands it to `m_renglones`; the window closes as accepted
 * only after that write succeeded. Both ways of closing pass through `done`, which leaves the
 * outcome in `EstadoDialogo` for the opener.
 */
#include "printing/FrmCampoImpresion.h"

#include <optional>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/imagenes/ImagenesPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/VentanaDialogo.h"
#include "printing/ImagenesFormato.h"

using namespace Qt::StringLiterals;

namespace {

// The designer window holds its own copy of this marker. Both must stay equal, or a new row would
// be taken for the key of a stored one.
const QString idNuevo = u"IdNuevo"_s;
const QString textoNoNumerico = u"Este campo debe ser numérico"_s;
const QString tituloAviso = u"Aviso"_s;
const QString filtroImagenes = u"Imagenes(jpg;bmp;gif) (*.jpg *.bmp *.gif)"_s;
constexpr int aceptado = 1;
// Longest selection made when a box gets the focus; of a 300-character text only the first 255 are
// selected.
constexpr int seleccionMaxima = 255;

// Only suggestions: a key that is not listed, such as the designer's `caja`, still shows, because
// `PonerTexto` falls back to plain edit text.
const QStringList documentos{
    u"cobro"_s,   u"compra"_s,      u"cotizacion"_s,   u"credito"_s, u"devolucion"_s,
    u"entrada"_s, u"factura"_s,     u"fechaentrega"_s, u"pago"_s,    u"pedido"_s,
    u"rechazo"_s, u"requisicion"_s, u"saldofavor"_s,   u"salida"_s,  u"venta"_s,
};
// The position is the format number that gets stored: "Ticket" is 1, "F9" is 9. Reordering or
// inserting entries would change what stored rows mean, and the designer's list must keep the same
// order.
const QStringList formatos{u"F0"_s, u"Ticket"_s, u"Nota A"_s, u"Nota B"_s, u"F4"_s,
                           u"F5"_s, u"F6"_s,     u"F7"_s,     u"F8"_s,     u"F9"_s};
// "Configurar" must stay first: `CmbSector_Click` takes it with `sectores.first()`.
const QStringList sectores{u"Configurar"_s, u"Encabezado"_s, u"Cuerpo"_s, u"Pie"_s, u"Pagare"_s};
// The empty first entry lets the user go back to no type.
const QStringList tipos{QString(),   u"Campo"_s,  u"Valor"_s, u"CampoT"_s, u"CampoM"_s,
                        u"CampoC"_s, u"Imagen"_s, u"Linea"_s, u"Cuadro"_s, u"Circulo"_s};
const QStringList alineaciones{QString(), u"Centro"_s, u"Derecha"_s};

QComboBox* NuevaLista(const QString& nombre, const QStringList& entradas, QWidget* padre)
{
    auto* lista = new QComboBox(padre);
    lista->setObjectName(nombre);
    lista->setEditable(true);
    lista->setInsertPolicy(QComboBox::NoInsert);
    // A typed text is stored as typed, never completed to an entry.
    lista->setCompleter(nullptr);
    lista->addItems(entradas);
    // Adding entries to an empty combo box chooses the first one; this undoes it, so a new row
    // starts without a value nobody picked.
    lista->setCurrentIndex(-1);
    return lista;
}

// The text in the box; the entry it names chosen, so leaving the box chooses nothing anew.
void PonerTexto(QComboBox* lista, const QString& texto)
{
    // The match is exact, case included: "Ticket" chooses entry 1, while "ticket" finds nothing
    // and is shown as free text.
    const int indice = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lista->setCurrentIndex(indice);
    if (indice < 0)
        lista->setEditText(texto);
}

// The number typed in a box: an empty box is 0; nothing when the text is no number.
std::optional<double> Numero(const QLineEdit* caja)
{
    // A box holding only spaces counts as empty too, so it gives 0 and not a complaint.
    if (caja->text().trimmed().isEmpty())
        return 0.0;
    return LeerNumero(caja->text());
}

void SeleccionarInicio(QWidget* campo)
{
    if (auto* linea = qobject_cast<QLineEdit*>(campo)) {
        linea->setSelection(0, std::min<int>(linea->text().size(), seleccionMaxima));
    } else if (auto* texto = qobject_cast<QPlainTextEdit*>(campo)) {
        QTextCursor cursor = texto->textCursor();
        cursor.setPosition(0);
        // `characterCount` includes the closing paragraph mark, which is no valid cursor position:
        // "abc" counts 4 and the cursor may go to 3 at most. `KeepAnchor` leaves the anchor at 0,
        // so the move selects the text between.
        cursor.setPosition(std::min(texto->document()->characterCount() - 1, seleccionMaxima),
                           QTextCursor::KeepAnchor);
        texto->setTextCursor(cursor);
    }
}

} // namespace

FrmCampoImpresion::FrmCampoImpresion(QWidget* parent)
    : QDialog(parent)
    , m_renglones(*modModulo::Conexion)
{
    // The controls must exist first, since `Cargar` writes straight into them. The global
    // connection must already be set as well: it is dereferenced for `m_renglones` before this
    // body runs.
    ConstruirControles();
    Cargar();
}

void FrmCampoImpresion::ConstruirControles()
{
    setWindowTitle(u"Configurando"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    ComoDialogo(this, parentWidget());
    setModal(true);

    auto* marco = new QGroupBox(u"Indica si este campo se imprime:"_s, this);
    OptImprimir[0] = new QRadioButton(u"Imprimir"_s, marco);
    OptImprimir[1] = new QRadioButton(u"No imprimir"_s, marco);
    OptImprimir[0]->setObjectName(u"OptImprimir0"_s);
    OptImprimir[1]->setObjectName(u"OptImprimir1"_s);
    // The starting choice. The loading code only ever checks the other button; both share the
    // parent `marco`, so checking one clears this one.
    OptImprimir[1]->setChecked(true);
    auto* opciones = new QHBoxLayout(marco);
    opciones->addWidget(OptImprimir[0]);
    opciones->addWidget(OptImprimir[1]);

    CmbDocumento = NuevaLista(u"CmbDocumento"_s, documentos, this);
    CmbFormato = NuevaLista(u"CmbFormato"_s, formatos, this);
    CmbSector = NuevaLista(u"CmbSector"_s, sectores, this);
    CmbTipo = NuevaLista(u"CmbTipo"_s, tipos, this);
    CmbAlineacion = NuevaLista(u"CmbAlineacion"_s, alineaciones, this);
    CmbCampo = NuevaLista(u"CmbCampo"_s, {}, this);

    auto caja = [this](const QString& nombre) {
        auto* texto = new QLineEdit(u"0"_s, this);
        texto->setObjectName(nombre);
        // The filter selects the content on focus, so typing replaces the starting "0" instead of
        // adding to it.
        texto->installEventFilter(this);
        return texto;
    };
    TxtTamano = caja(u"TxtTamano"_s);
    TxtColumna = caja(u"TxtColumna"_s);
    TxtFila = caja(u"TxtFila"_s);
    TxtAncho = caja(u"TxtAncho"_s);
    TxtAlto = caja(u"TxtAlto"_s);
    TxtObservaciones = new QPlainTextEdit(this);
    TxtObservaciones->setObjectName(u"TxtObservaciones"_s);
    // Tab moves on to the next control, as in the other boxes, instead of inserting a tab
    // character.
    TxtObservaciones->setTabChangesFocus(true);
    TxtObservaciones->installEventFilter(this);

    BtnRemarcado = new QToolButton(this);
    BtnRemarcado->setObjectName(u"BtnRemarcado"_s);
    BtnRemarcado->setCheckable(true);
    BtnRemarcado->setIcon(IconoNegrita());
    CmdBanner = new QToolButton(this);
    CmdBanner->setObjectName(u"CmdBanner"_s);
    CmdBanner->setIcon(IconoImagen());

    CmdAceptar = new QPushButton(this);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdAceptar->setIcon(IconoAceptar());
    CmdAceptar->setIconSize(QSize(32, 32));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(this);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);
    CmdCancelar->setIcon(IconoCancelar());
    CmdCancelar->setIconSize(QSize(32, 32));
    // Without this the button would take the default role from `CmdAceptar` whenever it received
    // the focus.
    CmdCancelar->setAutoDefault(false);

    auto* izquierda = new QGridLayout;
    // Puts a label in column 0 and ties it to its field, which must therefore already exist. The
    // labels get their parent widget later, when `principal` takes in the nested layouts.
    auto etiqueta = [](QGridLayout* rejilla, int fila, const QString& texto, QWidget* campo) {
        auto* rotulo = new QLabel(texto);
        rotulo->setBuddy(campo);
        rejilla->addWidget(rotulo, fila, 0, Qt::AlignRight);
    };
    etiqueta(izquierda, 0, u"Documento:"_s, CmbDocumento);
    izquierda->addWidget(CmbDocumento, 0, 1, 1, 2);
    etiqueta(izquierda, 1, u"Formato:"_s, CmbFormato);
    izquierda->addWidget(CmbFormato, 1, 1, 1, 2);
    etiqueta(izquierda, 2, u"Sector:"_s, CmbSector);
    izquierda->addWidget(CmbSector, 2, 1, 1, 2);
    etiqueta(izquierda, 3, u"Tipo:"_s, CmbTipo);
    izquierda->addWidget(CmbTipo, 3, 1, 1, 2);
    etiqueta(izquierda, 4, u"Alineación:"_s, CmbAlineacion);
    izquierda->addWidget(CmbAlineacion, 4, 1, 1, 2);
    etiqueta(izquierda, 5, u"Tamaño:"_s, TxtTamano);
    izquierda->addWidget(TxtTamano, 5, 1);
    izquierda->addWidget(BtnRemarcado, 5, 2);
    // The empty row 6 takes the spare height, which keeps the fields together at the top.
    izquierda->setRowStretch(6, 1);

    auto* derecha = new QGridLayout;
    etiqueta(derecha, 0, u"Campo:"_s, CmbCampo);
    derecha->addWidget(CmbCampo, 0, 1, 1, 3);
    derecha->addWidget(CmdBanner, 0, 4);
    etiqueta(derecha, 1, u"Columna:"_s, TxtColumna);
    derecha->addWidget(TxtColumna, 1, 1);
    auto* rotuloFila = new QLabel(u"Fila:"_s);
    rotuloFila->setBuddy(TxtFila);
    derecha->addWidget(rotuloFila, 1, 2, Qt::AlignRight);
    derecha->addWidget(TxtFila, 1, 3);
    etiqueta(derecha, 2, u"Ancho:"_s, TxtAncho);
    derecha->addWidget(TxtAncho, 2, 1);
    auto* rotuloAlto = new QLabel(u"Alto:"_s);
    rotuloAlto->setBuddy(TxtAlto);
    derecha->addWidget(rotuloAlto, 2, 2, Qt::AlignRight);
    derecha->addWidget(TxtAlto, 2, 3);
    auto* rotuloObservaciones = new QLabel(u"Observaciones:"_s);
    rotuloObservaciones->setBuddy(TxtObservaciones);
    derecha->addWidget(rotuloObservaciones, 3, 0, 1, 4);
    derecha->addWidget(TxtObservaciones, 4, 0, 1, 5);

    auto* columnaIzquierda = new QVBoxLayout;
    columnaIzquierda->addWidget(marco);
    columnaIzquierda->addLayout(izquierda);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(columnaIzquierda);
    cuerpo->addSpacing(12);
    cuerpo->addLayout(derecha, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(cuerpo);
    principal->addLayout(botones);

    // Down the left, then down the right, as the controls stand.
    QWidget* orden[] = {OptImprimir[0],   OptImprimir[1], CmbDocumento, CmbFormato,   CmbSector,
                        CmbTipo,          CmbAlineacion,  TxtTamano,    BtnRemarcado, CmbCampo,
                        CmdBanner,        TxtColumna,     TxtFila,      TxtAncho,     TxtAlto,
                        TxtObservaciones, CmdAceptar,     CmdCancelar};
    // Each call links two neighbours, so the 18 controls take 17 calls, starting at the second
    // entry.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    // `activated` reports only a user's choice, not `setCurrentIndex`. Loading a row can therefore
    // set type and sector without these handlers emptying the field box.
    connect(CmbTipo, &QComboBox::activated, this, &FrmCampoImpresion::CmbTipo_Click);
    connect(CmbSector, &QComboBox::activated, this, &FrmCampoImpresion::CmbSector_Click);
    connect(CmdBanner, &QToolButton::clicked, this, &FrmCampoImpresion::CmdBanner_Click);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCampoImpresion::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // At least 640 by 330, and more where the fonts in use need it. The size hint is only
    // meaningful once the layouts are complete, so this stays after them.
    setFixedSize(QSize(640, 330).expandedTo(sizeHint()));
    if (const QScreen* pantalla = screen()) {
        QRect area = frameGeometry();
        area.moveCenter(pantalla->availableGeometry().center());
        move(area.topLeft());
    }
}

// Fills the controls in one of two ways: a new row takes only its document and format from the
// opener, an existing one is read by its key. `m_no` stays empty in the first case, and that is
// how saving tells the two apart.
void FrmCampoImpresion::Cargar()
{
    if (modModulo::ParametroDialogo1 == idNuevo) {
        PonerTexto(CmbDocumento, modModulo::ParametroDialogo2);
        bool esNumero = false;
        const int forma = modModulo::ParametroDialogo3.toInt(&esNumero);
        // Accepts 0 to 9 only: "3" chooses "Nota B", while "-1" or a text that is no number leaves
        // the box without a choice.
        CmbFormato->setCurrentIndex(esNumero && forma >= 0 && forma < formatos.size() ? forma : -1);
        OptImprimir[0]->setChecked(true);
        return;
    }
    // From here on the dialog stands for a stored row; `CmdAceptar_Click` passes this key on to
    // `Guardar`.
    m_no = modModulo::ParametroDialogo1;
    if (const std::optional<QVariantList> valores = m_renglones.Leer(*m_no))
        MostrarRenglon(*valores);
}

// Spreads the values over the controls by position, so the indices 0 to 13 must follow the order
// in which `Leer` delivers them. `value` gives an invalid variant past the end of the list, which
// counts as NULL here, so a short list does no harm.
void FrmCampoImpresion::MostrarRenglon(const QVariantList& valores)
{
    // A NULL leaves its control as it starts.
    auto texto = [&](int i, QComboBox* lista) {
        if (!valores.value(i).isNull())
            PonerTexto(lista, valores.value(i).toString());
    };
    auto numero = [&](int i, QLineEdit* caja) {
        if (!valores.value(i).isNull())
            caja->setText(NumeroPlano(valores.value(i).toDouble()));
    };
    texto(0, CmbDocumento);
    if (!valores.value(1).isNull()) {
        // A number outside 0 to 9 has no name in the list and leaves the box unchosen.
        const int forma = valores.value(1).toInt();
        if (forma >= 0 && forma < formatos.size())
            CmbFormato->setCurrentIndex(forma);
    }
    texto(2, CmbSector);
    texto(3, CmbTipo);
    if (!valores.value(4).isNull() && valores.value(4).toInt() != 0)
        OptImprimir[0]->setChecked(true);
    // The field list is still empty at this point, as only a user's choice fills it, so the stored
    // name always lands as edit text.
    texto(5, CmbCampo);
    texto(6, CmbAlineacion);
    numero(7, TxtTamano);
    if (!valores.value(8).isNull())
        BtnRemarcado->setChecked(valores.value(8).toInt() != 0);
    numero(9, TxtColumna);
    numero(10, TxtFila);
    numero(11, TxtAncho);
    numero(12, TxtAlto);
    if (!valores.value(13).isNull())
        TxtObservaciones->setPlainText(valores.value(13).toString());
}

int FrmCampoImpresion::FormatoElegido() const
{
    // Goes by the text and not by `currentIndex`, because the box is editable and the index does
    // not follow each keystroke. A typed "Ticket" gives 1, "ticket" gives -1.
    return CmbFormato->findText(CmbFormato->currentText(),
                                Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Replaces the offered field names and drops the name in the box, since it belonged to the former
// choice. The index is reset after filling because the first entry would otherwise be chosen by
// itself.
void FrmCampoImpresion::LlenarCampos(const QStringList& campos)
{
    CmbCampo->clear();
    CmbCampo->addItems(campos);
    CmbCampo->setCurrentIndex(-1);
    CmbCampo->clearEditText();
}

void FrmCampoImpresion::CmbTipo_Click()
{
    LlenarCampos(m_renglones.CamposDeTipo(CmbTipo->currentText()));
}

void FrmCampoImpresion::CmbSector_Click()
{
    // The other sectors leave the field list as the type last filled it.
    const QString configurar = sectores.first();
    if (CmbSector->currentText() == configurar)
        LlenarCampos(m_renglones.CamposDeSector(configurar));
}

void FrmCampoImpresion::CmdBanner_Click()
{
    // The path goes into the field box and is stored as `Campo`. Cancelling the file dialog leaves
    // the box untouched.
    if (const std::optional<QString> ruta =
            Dialogos::Actual().AbrirArchivo(u"Abrir Imagen"_s, filtroImagenes, QString()))
        CmbCampo->setEditText(*ruta);
}

// Checks the five number boxes before anything is written, then collects the remaining controls
// and saves. `datos` is local, so a stop halfway leaves nothing behind.
void FrmCampoImpresion::CmdAceptar_Click()
{
    FilaImpresion datos;
    // Stored as the server's 0, a word in a number box would print the row in the wrong place.
    const std::array<std::pair<QLineEdit*, double*>, 5> numeros{{
        {TxtTamano, &datos.Tamano},
        {TxtColumna, &datos.Columna},
        {TxtFila, &datos.Fila},
        {TxtAncho, &datos.Ancho},
        {TxtAlto, &datos.Alto},
    }};
    // Boxes are checked in table order and the first bad one stops the save: with "12" as size and
    // "abc" as column, the message appears and the focus goes to the column box.
    for (const auto& [caja, destino] : numeros) {
        const std::optional<double> valor = Numero(caja);
        if (!valor) {
            MsgBox(textoNoNumerico, Botones::Aceptar, Icono::Advertencia, tituloAviso);
            caja->setFocus();
            return;
        }
        *destino = *valor;
    }
    datos.Formulario = CmbDocumento->currentText();
    // Becomes -1 when the typed format is not a name of the list.
    datos.Forma = FormatoElegido();
    datos.Sector = CmbSector->currentText();
    datos.Tipo = CmbTipo->currentText();
    datos.Activado = OptImprimir[0]->isChecked() ? 1 : 0;
    datos.Campo = CmbCampo->currentText();
    datos.Alineacion = CmbAlineacion->currentText();
    datos.Remarcado = BtnRemarcado->isChecked() ? 1 : 0;
    datos.Comentarios = TxtObservaciones->toPlainText();
    // After a failure the executor has told the user; what was typed stays to try again.
    if (!m_renglones.Guardar(datos, m_no))
        return;
    // Must be set before `accept`, which calls `done`, where the flag is read.
    m_guardado = true;
    accept();
}

// Reached from `accept` and from `reject`, which also serves the window's close button. The state
// follows `m_guardado` rather than `resultado`, and it is set before the base call, so it is ready
// when the opener's `exec` returns.
void FrmCampoImpresion::done(int resultado)
{
    modModulo::EstadoDialogo = m_guardado ? aceptado : 0;
    QDialog::done(resultado);
}

bool FrmCampoImpresion::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* campo = qobject_cast<QWidget*>(objeto);
    if (campo && evento->type() == QEvent::FocusIn) {
        // After the event: a mouse press that gave the focus would place the cursor and drop
        // a selection made now.
        QTimer::singleShot(0, campo, [guardado = QPointer<QWidget>(campo)] {
            if (guardado && guardado->hasFocus())
                SeleccionarInicio(guardado);
        });
    } else if (objeto == TxtObservaciones && evento->type() == QEvent::KeyPress) {
        // As in every box of a window with a default button, Enter accepts; Ctrl+Enter
        // breaks the line.
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            && !(tecla->modifiers() & Qt::ControlModifier)) {
            // Goes through the button, so the same handler runs as for a mouse click; returning
            // true keeps the line break out of the text.
            CmdAceptar->click();
            return true;
        }
        // Only Enter with Ctrl held gets this far.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            TxtObservaciones->insertPlainText(u"\n"_s);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
