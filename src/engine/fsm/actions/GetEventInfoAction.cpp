/*
 * On entering the state, copies the fields of the machine's current event data into seven
 * parameters and finishes at once.
 */
#include "engine/fsm/actions/GetEventInfoAction.h"

#include "engine/fsm/Fsm.h"

namespace engine {

void GetEventInfoAction::Reset() {
    getIntData = {};
    getFloatData = {};
    getBoolData = {};
    getStringData = {};
    getVector3Data = {};
    getGameObjectData = {};
    getObjectData = {};
}

void GetEventInfoAction::OnEnter() {
    const FsmEventData& data = Machine().EventData();
    // Nothing is tested here: each field is offered to its parameter, and leaving unset ones alone
    // is up to SetValue.
    getIntData.SetValue(data.intValue);
    getFloatData.SetValue(data.floatValue);
    getBoolData.SetValue(data.boolValue);
    getStringData.SetValue(data.stringValue);
    getVector3Data.SetValue(data.vector3Value);
    getGameObjectData.SetValue(data.gameObjectValue);
    getObjectData.SetValue(data.objectValue);
    // Comes last, so the variables are filled by the time the action counts as finished.
    Finish();
}

void GetEventInfoAction::VisitParameters(FsmParameterVisitor& v) {
    v("getIntData", getIntData);
    v("getFloatData", getFloatData);
    v("getBoolData", getBoolData);
    v("getStringData", getStringData);
    v("getVector3Data", getVector3Data);
    v("getGameObjectData", getGameObjectData);
    v("getObjectData", getObjectData);
}

}  // namespace engine
