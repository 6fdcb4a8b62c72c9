// Axis labels of the mesh chart on round values: grid lines and labels at the multiples of a step
// of 1, 2 or 5 times a power of ten that lie in the axis' range, about the axis' segment count of
// steps across it, each label with the decimals its step needs.
#pragma once

#include <QtDataVisualization/QValue3DAxisFormatter>

class MeshAxisFormatter : public QValue3DAxisFormatter {
  Q_OBJECT
 public:
  explicit MeshAxisFormatter(QObject* parent = nullptr) : QValue3DAxisFormatter(parent) {}

  // The step for a range and a number of segments; 0 for an empty or unusable range.
  static double stepFor(double min, double max, int segments);
  // The label values of a range: the step's multiples from min to max, both included.
  static QList<double> ticksFor(double min, double max, int segments);

 protected:
  QValue3DAxisFormatter* createNewInstance() const override;
  void recalculate() override;
};
