#include "TestClasses.h"

namespace ui {

const EnumInfo& EnumTraits<TTestAlign>::Info() {
  static const EnumInfo info = MakeEnumInfo("TTestAlign", {"taNone", "taLeft", "taRight",
                                                           "taClient"});
  return info;
}

const EnumInfo& EnumTraits<TTestSide>::Info() {
  static const EnumInfo info = MakeEnumInfo("TTestSide", {"sdLeft", "sdTop", "sdRight",
                                                          "sdBottom"});
  return info;
}

UI_DEFINE_CLASS(TTestOutline, TPersistent) { c.Field("Width", &TTestOutline::width); }

UI_DEFINE_CLASS(TTestFont, TPersistent) {
  c.Field("Name", &TTestFont::name);
  c.Field("Height", &TTestFont::height);
  c.Object<TTestOutline>("Outline", [](TTestFont& f) { return &f.outline; });
}

UI_DEFINE_CLASS(TTestControl, TComponent) {}

UI_DEFINE_CLASS(TTestItem, TTestControl) {
  c.Creatable();
  c.Property("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
  c.Field("Left", &TTestItem::left);
  c.Field("Small", &TTestItem::small);
  c.Field("Big", &TTestItem::big);
  c.Field("Visible", &TTestItem::visible);
  c.Field("Align", &TTestItem::align);
  c.Field("Sides", &TTestItem::sides);
  c.Field("Data", &TTestItem::data);
  c.Object<TStrings>("Lines", [](TTestItem& i) { return &i.lines; });
  c.Object<TTestFont>("Font", [](TTestItem& i) { return &i.font; });
  c.Field("Color", &TTestItem::color);
  c.Object<TPicture>("Picture", [](TTestItem& i) { return &i.picture; });
  c.Reference(
      "Buddy", [](TTestItem& i) { return i.buddy; },
      [](TTestItem& i, TTestControl* control) { i.buddy = control; });
  c.Reference(
      "Link", [](TTestItem& i) { return i.link; },
      [](TTestItem& i, TComponent* component) { i.link = component; });
  c.Field("OnClick", &TTestItem::onClick);
}

UI_DEFINE_CLASS(TTestSettings, TPersistent) {}

UI_DEFINE_CLASS(TTestForm, TComponent) {
  c.Method("ItemClick", &TTestForm::ItemClick);
  c.Method("ItemResized", &TTestForm::ItemResized);
}

void TTestItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  captionSetWhileLoading = InState(csLoading);
}

void TTestItem::Loaded() {
  TComponent::Loaded();
  buddyWhenLoaded = buddy;
  if (auto* form = dynamic_cast<TTestForm*>(Owner())) form->loadedNames.push_back(Name());
}

void TTestForm::Loaded() {
  TComponent::Loaded();
  loadedNames.push_back(Name());
}

namespace {
// Descriptions name classes, so those must be known before the first test reads one.
const struct Registration {
  Registration() {
    RegisterClass(TTestItem::StaticClass());
    RegisterClass(TTestSettings::StaticClass());
  }
} registration;
}  // namespace

}  // namespace ui
