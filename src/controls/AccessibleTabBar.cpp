/*
 * Gives assistive tools a page tab list for each ColouredTabBar whose children are per-tab
 * interfaces placed at the tab's painted rectangle. The factory builds an AccessibleBar for a
 * ColouredTabBar and nothing for any other object. The bar creates a tab interface the first time
 * a tool asks for that index, registers it with the framework, caches its id by index and deletes
 * every cached one when the bar's interface is destroyed. Each tab interface holds only a guarded
 * pointer to the bar and its index, and checks both before answering.
 */
#include "controls/AccessibleTabBar.h"

#include "controls/ColouredTabBar.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace controls {

namespace {

// One tab of the bar; it has no widget of its own.
class AccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleTab(ColouredTabBar* bar, int index)
        : bar_(bar)
        , index_(index) {}

    // Only the action interface is offered, so a tool can press a tab; every other interface type
    // gets null.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    // The QPointer turns null when the bar is destroyed, and index_ is fixed at creation, so a
    // cached interface whose tab was removed reports invalid rather than reading past the last
    // tab.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bar_ ? bar_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The parent comes from the framework, which for a ColouredTabBar is built by the factory
    // below.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name:
            // Every '&' is removed from the spoken name, so a caption "&Open" is named "Open".
            return QString(bar_->tabText(index_)).remove(QLatin1Char('&'));
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        default:
            return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) return {};
        // paintedTabRect is in bar coordinates and includes the lift of the current tab; tools
        // expect screen coordinates, so only the top-left is mapped and the size kept.
        const QRect painted = bar_->paintedTabRect(index_);
        return QRect(bar_->mapToGlobal(painted.topLeft()), painted.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = bar_->currentIndex() == index_;
        s.disabled = !bar_->isTabEnabled(index_);
        // A tab also counts as invisible while the whole bar is hidden.
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // An unknown action name or an invalid tab does nothing.
        if (name == pressAction() && isValid()) bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<ColouredTabBar> bar_;
    int index_;
};

// The bar: a page tab list whose children are the painted tabs.
class AccessibleBar : public QAccessibleWidget {
public:
    explicit AccessibleBar(ColouredTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // Registered interfaces live in the framework's registry; deleting them by id ends them
    // together with the bar's interface.
    ~AccessibleBar() override {
        for (QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count()) return nullptr;
        // value() gives 0 for an index not in the hash, taken as no cached tab; a cached one is
        // returned so a tool sees the same object on each call.
        if (QAccessible::Id id = children_.value(index)) return QAccessible::accessibleInterface(id);
        auto* tab = new AccessibleTab(bar(), index);
        children_.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (auto it = children_.cbegin(); it != children_.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        return -1;
    }
    // x and y are screen coordinates, while tabAtPoint works in bar coordinates.
    QAccessibleInterface* childAt(int x, int y) const override {
        const int index = bar()->tabAtPoint(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }
    // With a current tab the bar is named after its caption, without '&'; with none (index -1) the
    // widget's own text is used.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && bar()->currentIndex() >= 0)
            return QString(bar()->tabText(bar()->currentIndex())).remove(QLatin1Char('&'));
        return QAccessibleWidget::text(t);
    }

private:
    ColouredTabBar* bar() const { return static_cast<ColouredTabBar*>(object()); }
    // mutable because the const child() fills the cache.
    mutable QHash<int, QAccessible::Id> children_;
};

} // namespace

// The class name is ignored; qobject_cast alone decides, and null lets the framework try other
// factories.
QAccessibleInterface* accessibleTabBarFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<ColouredTabBar*>(object)) return new AccessibleBar(bar);
    return nullptr;
}

} // namespace controls
