#pragma once

// The whole reactive layer in one include.

#include "rx/AsyncSubject.h"
#include "rx/BehaviorSubject.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/EmptySequenceException.h"
#include "rx/Event.h"
#include "rx/FromEvent.h"
#include "rx/MainThreadScheduler.h"
#include "rx/Observable.h"
#include "rx/Observer.h"
#include "rx/ReactiveCollection.h"
#include "rx/ReactiveDictionary.h"
#include "rx/ReactiveProperty.h"
#include "rx/ReadOnlyReactiveProperty.h"
#include "rx/ReplaySubject.h"
#include "rx/SerialDisposable.h"
#include "rx/Subject.h"
#include "rx/TimeoutException.h"
#include "rx/Unit.h"
