#pragma once

#include "pages/outputs/output_pages.h"
#include "pages/outputs/output_record.h"
#include "store/field_model.h"

#include <QString>

namespace rtu::outputs::testing {

// The first-start values of a group's page: the stored-field defaults of the
// main window's output page (group 1) or of the group's window (2..8).
inline void fillDefaults(int group, FieldModel& model) {
  const FieldTable fields = group == 1 ? main_page::storedFields() : relayOutputWindowSpec(group)->fields;
  for (const FieldSpec& field : fields) model.setValue(field.control, field.defaultValue);
}

// Relay k of `group` on auto-off delay with `text` in its box, or in
// switch-state output (the box keeping `text`).
inline void setRelay(FieldModel& model, int group, int k, bool switchState, const QString& text) {
  const RelayOutputControls c = relayOutputControls(group, k);
  model.setOption(c.switchState, switchState);
  model.setOption(c.delayOption, !switchState);
  model.setText(c.delayBox, text);
}

}  // namespace rtu::outputs::testing
