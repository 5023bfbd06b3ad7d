#include "app/ui/window_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

namespace quorvel {

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel* MakeLabel(const QString& caption, QWidget* parent, const QString& name) {
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

namespace {

// Its size never follows its text, so a long text cannot widen the window and
// a new one costs no measuring when the window lays itself out (a run changes
// these texts for every file).
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        const QMargins m = contentsMargins();
        return {0, fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
    }
};

} // namespace

QLabel* MakePathLabel(const QString& name, QWidget* parent) {
    auto* label = new PathLabel(parent);
    label->setObjectName(name);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(60);
    return label;
}

QLineEdit* MakeEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QCheckBox* MakeCheck(const QString& name, const QString& caption, QWidget* parent) {
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    return check;
}

QGroupBox* MakeFrame(const QString& name, const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    return frame;
}

namespace {

// A page of the tab strip that scrolls rather than force its size on the
// window: a small screen still gets the whole window.
QScrollArea* Scrolled(QWidget* page) {
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

void BuildMenus(QMainWindow* window, WindowControls& c, QMenu* file) {
    window->menuBar()->addMenu(file);
    auto* help = window->menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_HelpMenu"));
    c.mnu_Help[0] = help->addAction(QStringLiteral("&Contents"));
    c.mnu_Help[0]->setObjectName(Indexed("mnu_Help", 0));
    c.mnu_Help[1] = help->addAction(QStringLiteral("&About Quorvel"));
    c.mnu_Help[1]->setObjectName(Indexed("mnu_Help", 1));
}

} // namespace

void BuildWindowControls(QMainWindow* window, WindowControls& c, const PanelWidgets& panels) {
    auto* central = new QWidget(window);
    central->setObjectName(QStringLiteral("central"));
    auto* root = new QVBoxLayout(central);

    // The editor with the list beside it above, the runs and the trace below;
    // the user moves the line between them, and both grow with the window.
    c.Spl_Window = new QSplitter(Qt::Vertical, central);
    c.Spl_Window->setObjectName(QStringLiteral("Spl_Window"));
    c.Spl_Window->setChildrenCollapsible(false);
    // The list beside the editor may be widened at the editor's cost.
    auto* upper = new QSplitter(Qt::Horizontal, c.Spl_Window);
    upper->setObjectName(QStringLiteral("Spl_Editor"));
    upper->setChildrenCollapsible(false);
    c.SSTab1 = new QTabWidget(upper);
    c.SSTab1->setObjectName(QStringLiteral("SSTab1"));
    c.SSTab1->addTab(Scrolled(panels.mainPage), QStringLiteral("Main"));
    c.SSTab1->addTab(Scrolled(panels.filesPage), QStringLiteral("Files"));
    c.SSTab1->addTab(Scrolled(panels.foldersPage), QStringLiteral("Folders"));
    c.SSTab1->addTab(Scrolled(BuildNewSeasonTab(c, panels.saveButton)),
                     QStringLiteral("New Season"));
    c.SSTab1->addTab(Scrolled(panels.optionsPage), QStringLiteral("Options"));
    upper->addWidget(c.SSTab1);
    upper->addWidget(panels.fileList);
    upper->setStretchFactor(0, 4);
    upper->setStretchFactor(1, 1);

    auto* lower = new QWidget(c.Spl_Window);
    auto* bottom = new QVBoxLayout(lower);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(panels.runRow);
    bottom->addWidget(panels.status);
    bottom->addWidget(panels.trace, 1);
    c.Spl_Window->setStretchFactor(0, 3);
    c.Spl_Window->setStretchFactor(1, 2);
    root->addWidget(c.Spl_Window, 1);

    window->setCentralWidget(central);
    BuildMenus(window, c, panels.fileMenu);
}

} // namespace quorvel
