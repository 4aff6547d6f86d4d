#include "login/FrmPresentacion.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/VersionPrograma.h"

using namespace Qt::StringLiterals;

FrmPresentacion::FrmPresentacion(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // Its kind keeps it out of task bars. It outlives the start-up's dialogs, so it is owned by
    // none of them: one closing would take it along.
    setObjectName(u"FrmPresentacion"_s);
    setFixedSize(480, 300);
    // A stretched background in place of a picture the program does not ship.
    setAutoFillBackground(true);
    setStyleSheet(u"#FrmPresentacion { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                  "stop:0 #1d3f72, stop:1 #4d86c6); }"_s);

    lblProductName = new QLabel(TituloAplicacion, this);
    QFont grande = lblProductName->font();
    grande.setPointSize(28);
    grande.setBold(true);
    lblProductName->setFont(grande);
    lblProductName->setAlignment(Qt::AlignCenter);
    lblProductName->setStyleSheet(u"color: white;"_s);

    lblPlataforma = new QLabel(TituloAplicacion + u"   Plataforma Windows"_s, this);
    lblPlataforma->setAlignment(Qt::AlignCenter);
    lblPlataforma->setStyleSheet(u"color: white;"_s);

    lblVersion = new QLabel(TextoVersion(), this);
    lblVersion->setAlignment(Qt::AlignCenter);
    lblVersion->setStyleSheet(u"color: white;"_s);

    auto* columna = new QVBoxLayout(this);
    columna->addStretch(2);
    columna->addWidget(lblProductName);
    columna->addStretch(1);
    columna->addWidget(lblPlataforma);
    columna->addWidget(lblVersion);
    columna->addStretch(1);

    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect area = rect();
        area.moveCenter(pantalla->availableGeometry().center());
        move(area.topLeft());
    }
}
