#!/bin/sh
# Runs the JVM bridge tests under -Xcheck:jni: first against the whole test host, then against
# the host whose classes each lack one method (its classes come first on the class path).
# Fails when a run fails, finds no tests, or the VM's JNI checks complained (a JNI call with an
# exception pending, more local references in a frame than it has room for).
# Usage: run-jvm-tests.sh JAVA JUNIT_JAR LIBRARY_PATH CLASSES LACKING_CLASSES CONTENT_PATH PACKAGE
set -u
java=$1 junit=$2 libraries=$3 classes=$4 lacking=$5 content=$6 package=$7
status=0

run() {
  name=$1 classpath=$2
  shift 2
  output=$("$java" -Xcheck:jni -Djava.library.path="$libraries" -Dvelk.content="$content" \
      -jar "$junit" --disable-banner --disable-ansi-colors --details=tree --fail-if-no-tests \
      --class-path "$classpath" "$@" 2>&1)
  result=$?
  printf '%s\n' "$output"
  if [ $result -ne 0 ]; then
    echo "jvm_bridge: the $name run failed"
    status=1
  fi
  if printf '%s\n' "$output" |
      grep -q -e 'WARNING in native method' -e 'WARNING: JNI local refs' -e 'FATAL ERROR in native method'; then
    echo "jvm_bridge: -Xcheck:jni complained in the $name run"
    status=1
  fi
}

run "whole host" "$classes" \
  --select-class "$package.BridgeExchangeTest" --select-class "$package.BridgeLoadTest"
run "lacking host" "$lacking:$classes" --select-class "$package.MissingMethodTest"
exit $status
