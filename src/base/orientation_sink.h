// Where the orientation arrow's direction goes (scene x, y, z = ACC X, -ACC Z, ACC Y).
#pragma once

namespace kalven6 {

class OrientationSink {
 public:
  virtual ~OrientationSink() = default;
  virtual void SetArrowDirection(float x, float y, float z) = 0;
};

}  // namespace kalven6
