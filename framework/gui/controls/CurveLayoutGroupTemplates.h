#pragma once

namespace CorvaFramework
{

// Lets object templates carry the curve layout groups, one component of a template line each, with
// their settings (every setting may be left out; the class's default stands):
//   CurveHorizontalLayoutGroup(childSize=40 20;End=300;scaleCurve=0:0 1:1;positionCurve=0:0:1:1 1:1:1:1;
//                              positionFrom=0;positionTo=50;scaleFrom=1;scaleTo=1.5;spacing=10;
//                              childControlWidth=false;childControlHeight=false;childForceExpandWidth=false;
//                              childForceExpandHeight=false;padding=0 0 0 0;childAlignment=MiddleCenter)
// and CurveVerticalLayoutGroup(...) alike. A vector is two numbers, padding four whole numbers (left,
// right, top, bottom), a curve at most 16 keys "time:value" or "time:value:inTangent:outTangent", all
// separated by spaces; numbers are finite and within 100000. The group's object and the children it
// places need rect transforms ("RectTransform" on their lines).
// Called once at start-up, by the client and by the content packer.
void RegisterCurveLayoutTemplates();

} // namespace CorvaFramework
