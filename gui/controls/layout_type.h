// The codes by which a page description names the class of each of its widgets.
#pragma once

#include <cstdint>

enum class LayoutType : uint32_t {
  None = 0,

  TextLabel = 1001,
  Button,
  TwoPositionSwitch,
  ListBox,
  Panel,
  TextEdit,
  PlainView,
  DropDown,
  DialGauge,
  DatePicker,
  TimePicker,
  ProgressBar,
  SetupListItem,
  ClockDisplay = 1015,
  LineGraph,
  LabeledPanel,
  ShapeIcon,
  BusyIndicator,
  ImageToggle,
  ImageButton,
  ValueRow,

  PageContainer = 2001,
  VerticalList,
  HorizontalList,
  WheelContainer,
  AnimatedList,
  FlowContainer,
  ScrollStack,
  TreeNode,
  FanCurve,
  NavigablePage,
  VornSetupPage,
};
