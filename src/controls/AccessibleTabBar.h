#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace controls {

// Accessibility for ColouredTabBar: its tabs are reported where they are painted (in rows, at their own
// widths), not where the plain tab bar would have put them, so an assistive tool's click lands on the
// tab it names. Installed once as a factory of the accessibility framework.
QAccessibleInterface* accessibleTabBarFactory(const QString& className, QObject* object);

} // namespace controls
