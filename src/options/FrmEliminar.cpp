/*
 * Asks for the record that will take the place of one about to be deleted, and hands the answer
 * back through the shared `modModulo` variables. The constructor reads the mode and the code from
 * them and fills the combo, `CmdAceptar_Click` writes the choice, and `done` settles
 * `EstadoDialogo` however the dialog ends.
 */
#include "options/FrmEliminar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/ventanas/VentanaDialogo.h"
#include "options/Sustitucion.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int aceptado = 1;
} // namespace

// The mode is copied at once because `EstadoDialogo` also carries the result and is overwritten
// before the dialog closes.
FrmEliminar::FrmEliminar(QWidget* parent)
    : QDialog(parent)
    , m_modo(modModulo::EstadoDialogo)
{
    setWindowTitle(u"Eliminando Registro"_s);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ComoDialogo(this, parent);
    LblMensaje = new QLabel(u"Antes de Eliminar este registro, elige otro para sustituirlo."_s);
    LblMensaje->setWordWrap(true);
    Combo1 = new QComboBox;
    Combo1->setObjectName(u"Combo1"_s);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    CmdAceptar = new QPushButton(u"&Aceptar"_s);
    CmdAceptar->setObjectName(u"CmdAceptar"_s);
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(u"&Cancelar"_s);
    CmdCancelar->setObjectName(u"CmdCancelar"_s);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(CmdAceptar);
    botones->addWidget(CmdCancelar);
    auto* disposicion = new QVBoxLayout(this);
    disposicion->addWidget(LblMensaje);
    disposicion->addWidget(Combo1);
    disposicion->addLayout(botones);

    for (const EntradaSustituto& entrada : Sustitucion::Lista(m_modo, modModulo::ParametroDialogo1))
        Combo1->addItem(entrada.valor, entrada.numero);
    // Nothing is preselected, so accepting without a choice gives -1 in `Elegida` and is refused.
    Combo1->setCurrentIndex(-1);

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmEliminar::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int FrmEliminar::Elegida() const
{
    const QString texto = Combo1->currentText();
    const int indice = Combo1->currentIndex();
    // In an editable combo the index can lag behind the typed text. With entry 0 "A" selected and
    // "B" typed over it, the texts differ and the search below finds the entry "B" instead.
    if (indice >= 0 && Combo1->itemText(indice) == texto)
        return indice;
    return texto.isEmpty() ? -1 : Combo1->findText(texto, Qt::MatchExactly);
}

void FrmEliminar::CmdAceptar_Click()
{
    const int indice = Elegida();
    if (indice < 0) {
        MsgBox(u"Debes elegir una opción para sustituir el elemento que deseas eliminar."_s,
               Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        Combo1->setFocus();
        return;
    }
    // Only the choice goes back: the opener moves the references and deletes the record in
    // one unit of work.
    if (m_modo == Sustitucion::Almacenes)
        modModulo::ParametroDialogo1 = Combo1->itemData(indice).toString();
    // Both parameters must be filled before `accept()`, which runs `done` and empties the combo.
    modModulo::ParametroDialogo2 = Combo1->itemText(indice);
    modModulo::EstadoDialogo = aceptado;
    accept();
}

void FrmEliminar::done(int resultado)
{
    Combo1->clear();
    // On cancel or close `EstadoDialogo` still holds the opener's mode; 0 tells the opener that
    // nothing was chosen.
    if (modModulo::EstadoDialogo != aceptado)
        modModulo::EstadoDialogo = 0;
    QDialog::done(resultado);
}
